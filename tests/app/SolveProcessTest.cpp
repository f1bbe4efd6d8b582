// The solve's process of its own, at the edges: how the program was started (from a file of
// commands, with closed descriptors, with signals ignored, under limits), and what happens to it
// while the library solves (Ctrl-C, the program killed, the output's reader gone).

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "app/LongSolves.h"
#include "app/ProgramFixture.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;
using SolveProcess = ProgramFixture;

std::string messageOf(std::string_view document) {
  return XmlDocument(document).text("//general/message");
}

int countOf(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class SolveUnderWay : public SolveProcess {
 protected:
  SolveUnderWay() {
    directory.write("split.mps", split.mps());
    directory.write("log.qvol", solverOptions("cbc", {R"(name="log" value="2")"}));
  }

  /// Starts a long Cbc search and waits until it has found a point.
  RunningProgram startSearch(Arguments arguments = {}, std::string_view input = "") const {
    if (input.empty()) {
      arguments.insert(arguments.end(),
                       {"-mps", "split.mps", "-qvol", "log.qvol", "-solver", "cbc"});
    }
    RunningProgram program = start(std::move(arguments), input);
    program.awaitOutput("Integer solution");
    return program;
  }

  const SplitProblem split;
};

TEST_F(SolveUnderWay, CtrlCStopsTheSearchAndTheBestPointIsReportedThenTheShellGoesOn) {
  const RunningProgram program =
      startSearch({}, "mps split.mps\nqvol log.qvol\nsolver cbc\nsolve\nquit\n");
  program.signalGroup(SIGINT);  // as the terminal sends it
  const Outcome outcome = program.finish();

  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.output, testing::HasSubstr("Partial search"));  // Cbc's own word for it
  const std::string result =
      Outcome{0, outcome.output.substr(outcome.output.find("<?xml"))}.result();
  EXPECT_EQ(XmlDocument(result).text("//generalStatus/@type"), "normal") << result;
  const std::vector<double> values = valuesOf(result);
  EXPECT_TRUE(split.feasible(values)) << result;
  EXPECT_NEAR(SplitProblem::slacks(values), objectiveOf(result), 1e-6) << result;
  // The shell took the next line, quit, after the solve.
  EXPECT_EQ(countOf(outcome.output, "Please enter a command"), 5);
}

TEST_F(SolveUnderWay, TheSolveEndsWithTheProgramHoweverItIsKilled) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    const RunningProgram program = startSearch();
    program.signal(signal);
    EXPECT_EQ(program.finish().status, -signal);
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (program.groupLives() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(program.groupLives()) << "a process of the solve outlived the program";
    if (program.groupLives()) program.signalGroup(SIGKILL);
  }
}

TEST_F(SolveProcess, ACommandFileIsReadOnceWhenTheLibraryEndsItsProcessWithExitAndRunsAgain) {
  // Ipopt exit()s when the linear solver it is told to load is not there.
  directory.write("ma97.qvol",
                  solverOptions("ipopt", {R"(name="linear_solver" type="string" value="ma97")"}));
  // From a regular file, with no quit: the end of input is the only way out.
  const Outcome outcome = run({},
                              "qvil examples/nlp.qvil\nqvol ma97.qvol\nsolver ipopt\nsolve\nsolve\n"
                              "qvil examples/lp.qvil\nsolver clp\nsolve\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(countOf(outcome.output, "<qvrl "), 3) << outcome.output;
  // The second run, on the linear solver that is built in, answers as a run without the option.
  const XmlDocument answered(outcome.result());
  const XmlDocument plain(run({"-qvil", "examples/nlp.qvil", "-solver", "ipopt"}).result());
  EXPECT_EQ(answered.text("//solution/status/@type"), "locallyOptimal") << outcome.result();
  EXPECT_NEAR(std::stod(answered.text("//solution//obj")), std::stod(plain.text("//solution//obj")),
              1e-6);
}

TEST_F(SolveProcess, HowTheProgramWasStartedDoesNotSpoilTheResult) {
  for (const std::string script : {
           // The result pipe must not become standard input or output.
           R"(exec "$0" "$@" <&- >&- 2>&-)",
           // Children that are not waited for leave no status.
           R"(trap '' CHLD; exec "$0" "$@")",
       }) {
    const Outcome outcome =
        runScript(script, {"-mps", "examples/diet.mps", "-solver", "cbc", "-qvrl", "out.qvrl"});
    EXPECT_EQ(outcome.status, 0) << script;
    const std::string result = file("out.qvrl");
    EXPECT_TRUE(XmlDocument(result).wellFormed()) << script << '\n' << result;
    EXPECT_EQ(XmlDocument(result).text("//solution/status/@type"), "optimal") << script << '\n'
                                                                              << result;
  }
}

TEST_F(SolveProcess, WithoutADescriptorForThePipeTheSolveIsRefusedWithTheCause) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' checks open descriptors of their own";
#endif
  const Outcome outcome =
      runScript(R"(ulimit -n 4; exec "$0" "$@")", {"-qvil", "examples/lp.qvil"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(messageOf(Outcome{0, outcome.output}.result()),
            "the Clp library could not be started in a process of its own: Too many open files");
}

TEST_F(SolveProcess, AFileSizeLimitIsMetAsAFullDiskIs) {
  // An LP whose result is larger than the limit: min the sum of 400 variables, their sum at
  // least 1.
  std::string mps = "NAME WIDE\nROWS\n N COST\n G R0\nCOLUMNS\n";
  for (int j = 0; j < 400; ++j) mps += "    X" + std::to_string(j) + " COST 1 R0 1\n";
  directory.write("wide.mps", mps + "RHS\n    RHS R0 1\nENDATA\n");

  // The limit is for files; through the pipe the output escapes it.
  const Outcome outcome = runScript(R"((ulimit -f 4; "$0" "$@"; echo "exit status $?") | cat)",
                                    {"-mps", "wide.mps", "-solver", "clp", "-qvrl", "out.qvrl"});
  // The result that did not fit is printed instead; the file says why it is not there.
  EXPECT_THAT(outcome.output, testing::EndsWith("exit status 0\n"));
  const std::string result = outcome.output.substr(outcome.output.find("<?xml"));
  EXPECT_EQ(valuesOf(Outcome{0, result}.result()).size(), 400);
  EXPECT_EQ(messageOf(file("out.qvrl")),
            " There was a problem writing the file: out.qvrl: File too large\n");
}

TEST_F(SolveProcess, ALibraryKilledForWritingToAnOutputNobodyReadsSaysSo) {
  // More than a pipe holds: Cbc's echo of each word blocks until the reader has gone.
  directory.write("echoed.qvol",
                  solverOptions("cbc", std::vector<std::string>(4000, R"(name="log" value="0")")));
  runScript(
      R"("$0" "$@" | { IFS= read -r line; })",
      {"-qvil", "examples/lp.qvil", "-qvol", "echoed.qvol", "-solver", "cbc", "-qvrl", "out.qvrl"});
  EXPECT_EQ(messageOf(file("out.qvrl")),
            "the Cbc library ended abnormally: broken pipe (what read the program's output has "
            "stopped reading)");
}

}  // namespace
}  // namespace qv::test
