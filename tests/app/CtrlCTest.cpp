// Ctrl-C at any moment of a command, not only while a library solves: the shell gives up the
// command and goes on with its settings; on the command line the run ends with an error result.

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "agent/TestServer.h"
#include "app/ProgramFixture.h"
#include "common/Version.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;
using CtrlC = ProgramFixture;
using testing::HasSubstr;

const std::string kPrompt = "Please enter a command, or an option followed by an option value: ";
const std::string kListing = "HERE ARE THE OPTION VALUES SO FAR:\n";

/// Writes into the pipe until the program stops reading it.
void feed(const std::string& pipe) {
  const PipeInto into(pipe);
  const std::string block(1 << 16, ' ');
  while (into.write(block)) {
  }
}

TEST_F(CtrlC, AtThePromptTheLineIsDroppedAndTheShellGoesOn) {
  makePipe("typed");
  const RunningProgram program = startScript(R"(exec "$0" < typed)");
  const PipeInto typing(directory.path("typed"));
  typing.write("solver cbc\n");
  program.awaitOutput("Selected Solver = cbc\n\n" + kPrompt);
  // Again if it came in the instant between the prompt's last look for one and its wait.
  for (int tries = 0; tries < 100 && file("stdout.txt").find("interrupted") == std::string::npos;
       ++tries) {
    program.signalGroup(SIGINT);
    std::this_thread::sleep_for(200ms);
  }
  typing.write("list\nquit\n");

  const Outcome outcome = program.finish();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.output, testing::EndsWith(kPrompt + "\ninterrupted (Ctrl-C)\n" + kPrompt +
                                                kListing + "Selected Solver = cbc\n\n" + kPrompt));
}

TEST_F(CtrlC, WhileTheShellReadsAFileOnlyThatOptionIsGivenUp) {
  const std::string pipe = makePipe("pipe");
  const RunningProgram program =
      start({}, "qvil examples/lp.qvil\nsolver clp\nqvil pipe\nsolve\nlist\n");
  // At the prompt for that line, or past it, as its listing may still be in the buffer.
  program.awaitOutput("Selected Solver = clp\n\n" + kPrompt);
  program.signalGroup(SIGINT);
  feed(pipe);

  const Outcome outcome = program.finish();
  EXPECT_EQ(outcome.status, 0);
  const std::vector<std::string> answers = answersOf(outcome.output);
  ASSERT_EQ(answers.size(), 6);
  EXPECT_THAT(answers[2], testing::EndsWith("Selected Solver = clp\n Interrupted (Ctrl-C) while "
                                            "reading the file: pipe\n\n"));
  // The instance loaded before stays, and is solved.
  EXPECT_NEAR(objectiveOf(Outcome{0, answers[3]}.result()), 32.5, 1e-9);
  EXPECT_EQ(answers[4], kListing + "QViL file = examples/lp.qvil\nSelected Solver = clp\n\n");
}

TEST_F(CtrlC, WhileTheCommandLineReadsAFileTheRunEndsWithAnErrorResult) {
  const std::string pipe = makePipe("pipe");
  const RunningProgram program = start({"-qvil", "pipe", "-qvrl", "out.qvrl"});
  program.awaitOutput(QVgetVersionInfo());
  program.signalGroup(SIGINT);
  feed(pipe);

  EXPECT_EQ(program.finish().status, 1);
  EXPECT_EQ(errorMessageOf(file("out.qvrl")),
            " Interrupted (Ctrl-C) while reading the file: pipe\n");
}

/// An LP of 150,000 variables in 15,000 rows, each row the sum of ten of them at least 1, whose
/// sum is minimized: 9 MB of QViL that takes a while to read, and a result as large.
std::string largeInstance() {
  constexpr int kVariables = 150000;
  constexpr int kRows = 15000;
  const std::string variables = std::to_string(kVariables);
  std::string text = R"(<qvil><instanceData><variables numberOfVariables=")" + variables + R"(">)";
  for (int j = 0; j < kVariables; ++j) text += "<var/>";
  text +=
      R"(</variables><objectives numberOfObjectives="1"><obj maxOrMin="min" numberOfObjCoef=")" +
      variables + R"(">)";
  for (int j = 0; j < kVariables; ++j)
    text += R"(<coef idx=")" + std::to_string(j) + R"(">1</coef>)";
  text +=
      R"(</obj></objectives><constraints numberOfConstraints=")" + std::to_string(kRows) + R"(">)";
  for (int i = 0; i < kRows; ++i) text += R"(<con lb="1"/>)";
  text += R"(</constraints><linearConstraintCoefficients numberOfValues=")" + variables +
          R"("><start>)";
  for (int i = 0; i <= kRows; ++i) {
    text += "<el>" + std::to_string(i * (kVariables / kRows)) + "</el>";
  }
  text += "</start><colIdx>";
  for (int j = 0; j < kVariables; ++j) text += "<el>" + std::to_string(j) + "</el>";
  text += "</colIdx><value>";
  for (int j = 0; j < kVariables; ++j) text += "<el>1</el>";
  return text + "</value></linearConstraintCoefficients></instanceData></qvil>";
}

/// A whole result, or an error result that says it was interrupted.
void expectWholeResult(std::string_view document, std::chrono::milliseconds delay) {
  const XmlDocument result(document);
  ASSERT_TRUE(result.wellFormed()) << delay.count() << " ms\n" << document.substr(0, 1000);
  if (result.text("//generalStatus/@type") == "error") {
    EXPECT_THAT(result.text("//general/message"), HasSubstr("nterrupted")) << delay.count();
  }
}

/// From the start of a command, through the reading of the file and of the instance, the solve and
/// the writing of the result.
const std::vector<std::chrono::milliseconds> kMoments = {0ms,   20ms,  40ms,  60ms,  90ms,
                                                         120ms, 160ms, 220ms, 300ms, 400ms};

TEST_F(CtrlC, AtAnyMomentOfASolveTheShellGivesUpOnlyThatSolve) {
  directory.write("large.qvil", largeInstance());
  for (const auto delay : kMoments) {
    const RunningProgram program = start({}, "qvil large.qvil\nsolve\nversion\nquit\n");
    program.awaitOutput(kPrompt);
    std::this_thread::sleep_for(delay);
    program.signalGroup(SIGINT);
    const Outcome outcome = program.finish();

    EXPECT_EQ(outcome.status, 0) << delay.count() << " ms";
    // It went on after the solve.
    EXPECT_THAT(answersOf(outcome.output), testing::Contains(QVgetVersionInfo() + "\n\n"))
        << delay.count() << " ms";
    if (const std::size_t last = outcome.output.rfind("<?xml version"); last != std::string::npos) {
      // After a result whose printing was given up, the error result.
      expectWholeResult(Outcome{0, outcome.output.substr(last)}.result(), delay);
    } else {
      // The file itself was given up.
      EXPECT_THAT(outcome.output, HasSubstr("You did not specify an optimization instance"));
    }
  }
}

TEST_F(CtrlC, AtAnyMomentOfACommandLineSolveTheRunEndsWithAWholeResult) {
  directory.write("large.qvil", largeInstance());
  for (const auto delay : kMoments) {
    const RunningProgram program = start({"-qvil", "large.qvil", "-qvrl", "out.qvrl"});
    program.awaitOutput(QVgetVersionInfo());
    std::this_thread::sleep_for(delay);
    program.signalGroup(SIGINT);
    const Outcome outcome = program.finish();

    const std::string result = file("out.qvrl");
    expectWholeResult(result, delay);
    // Status 1 only for a file that the program itself did not read to its end.
    EXPECT_EQ(outcome.status,
              errorMessageOf(result).find("while reading the file") == std::string::npos ? 0 : 1)
        << delay.count() << " ms";
  }
}

}  // namespace
}  // namespace qv::test
