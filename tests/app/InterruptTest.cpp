// Ctrl-C in a long solve, library by library: the solve stops at once, and what the result says
// is true. A run cut short proves nothing, so it is no verdict; a point it reports meets the
// problem.

#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "agent/TestServer.h"
#include "app/LongSolves.h"
#include "app/ProgramFixture.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using namespace std::chrono_literals;

/// What a stopped solve reports.
enum class Report {
  /// Status "other" or "feasible" and the best point that the search has found.
  incumbent,
  /// Status "other" or "feasible"; any point it has.
  anyPoint,
  /// The status that Ipopt's own stop at the user's request has: "error", and no point.
  ipoptStop,
};

struct LongSolve {
  const char* name;
  const char* solver;
  /// "lp.mps", "split.mps", "split.qvil" or "qp.qvil".
  const char* file;
  /// Solver options, each given by its attributes.
  std::vector<std::string> options;
  Report report;
  /// What the library prints once it has found a point, if it is to find one.
  const char* found = nullptr;
};

void PrintTo(const LongSolve& solve, std::ostream* out) { *out << solve.name; }

/// Ipopt's options for a solve that never ends: it never reaches its tolerance and counts no
/// point as good enough.
std::vector<std::string> endlessIpopt(const char* category) {
  std::vector<std::string> options;
  for (const char* option : {R"(name="tol" type="numeric" value="1e-300")",
                             R"(name="acceptable_iter" type="integer" value="0")",
                             R"(name="max_iter" type="integer" value="100000000")"}) {
    options.push_back(std::string(category) + option);
  }
  return options;
}

const LongSolve kLongSolves[] = {
    {"Clp", "clp", "lp.mps", {}, Report::anyPoint},
    {"CbcOnALinearProgram", "cbc", "lp.mps", {}, Report::anyPoint},
    {"Cbc", "cbc", "split.mps", {R"(name="log" value="2")"}, Report::incumbent, "Integer solution"},
    // SYMPHONY's own handler asks on standard input what to do, and goes on.
    {"Symphony", "symphony", "split.mps", {}, Report::incumbent},
    // DyLP is stopped through its limit on pivots.
    {"Dylp", "dylp", "lp.mps", {}, Report::anyPoint},
    {"Ipopt", "ipopt", "qp.qvil", endlessIpopt(""), Report::ipoptStop},
    // Bonmin stopped in its first nonlinear solve called the problem infeasible.
    {"BonminInItsFirstNonlinearSolve", "bonmin", "qp.qvil", endlessIpopt(R"(category="ipopt" )"),
     Report::anyPoint},
    // Bonmin went on for up to a minute inside its diving heuristics, and then dropped the point
    // it had found.
    {"Bonmin",
     "bonmin",
     "split.qvil",
     {R"(name="bb_log_level" type="integer" value="2")"},
     Report::incumbent,
     "Integer solution"},
    {"Couenne", "couenne", "split.qvil", {}, Report::incumbent, "new cutoff value"},
};

class Interrupt : public ProgramFixture, public testing::WithParamInterface<LongSolve> {
 protected:
  Interrupt() {
    const LongSolve& solve = GetParam();
    const std::string file = solve.file;
    if (file == "lp.mps") {
      directory.write(file, linear_.mps());
      feasible_ = [this](const std::vector<double>& x) { return linear_.feasible(x); };
    } else if (file == "qp.qvil") {
      directory.write(file, LargeQuadraticProgram().qvil());
      feasible_ = &LargeQuadraticProgram::feasible;
    } else {
      directory.write(file, file == "split.mps" ? split_.mps() : split_.qvil());
      feasible_ = [this](const std::vector<double>& x) { return split_.feasible(x); };
    }
    directory.write("options.qvol", solverOptions(solve.solver, solve.options));
  }

  LargeLinearProgram linear_;
  SplitProblem split_;
  std::function<bool(const std::vector<double>&)> feasible_;
};

TEST_P(Interrupt, StopsTheSolveWithATrueResult) {
  const LongSolve& solve = GetParam();
  const std::string type = solve.file;
  const RunningProgram program = start({type.ends_with(".mps") ? "-mps" : "-qvil", solve.file,
                                        "-qvol", "options.qvol", "-solver", solve.solver});
  // Well into the search, which has found points where it finds any.
  if (solve.found) program.awaitOutput(solve.found);
  program.awaitChildWork(2s);
  program.signalGroup(SIGINT);  // as the terminal sends it
  const Outcome outcome = program.finish();

  ASSERT_EQ(outcome.status, 0);
  const std::string result = outcome.result();
  const XmlDocument document(result);
  EXPECT_EQ(document.text("//generalStatus/@type"), "normal") << result;
  const std::string status = document.text("//solution/status/@type");
  const std::vector<double> values = valuesOf(result);
  if (solve.report == Report::ipoptStop) {
    EXPECT_EQ(status, "error") << result;
    EXPECT_THAT(document.text("//solution/status/@description"),
                testing::StartsWith("USER_REQUESTED_STOP[IPOPT]"));
    EXPECT_TRUE(values.empty()) << result;
    return;
  }
  EXPECT_TRUE(status == "other" || status == "feasible") << result;
  if (solve.report == Report::incumbent) {
    EXPECT_FALSE(values.empty()) << result;
  }
  if (!values.empty()) {
    EXPECT_TRUE(feasible_(values)) << result;
  }
}

INSTANTIATE_TEST_SUITE_P(EachLibrary, Interrupt, testing::ValuesIn(kLongSolves),
                         [](const testing::TestParamInfo<LongSolve>& info) {
                           return std::string(info.param.name);
                         });

using SecondCtrlC = ProgramFixture;

/// A second Ctrl-C ends the library's process as SIGINT does. The user stopped the run: no run
/// follows it, as one does after a library that ends its process by itself.
TEST_F(SecondCtrlC, EndsTheSolveWithNoRunAfterIt) {
  directory.write("split.mps", SplitProblem().mps());
  const RunningProgram program = start({"-mps", "split.mps", "-solver", "cbc"});
  program.awaitChildWork(2s);
  program.signalGroup(SIGINT);
  std::this_thread::sleep_for(10ms);  // two signals at once are one
  program.signalGroup(SIGINT);
  const Outcome outcome = program.finish();

  ASSERT_EQ(outcome.status, 0);
  const XmlDocument document(outcome.result());
  // A library quick enough to stop at the first gives its stopped result.
  if (document.text("//generalStatus/@type") == "error") {
    EXPECT_EQ(errorMessageOf(outcome.result()), "the Cbc library ended abnormally: interrupted");
  } else {
    EXPECT_THAT(document.text("//solution/status/@type"), testing::AnyOf("other", "feasible"));
  }
}

}  // namespace
}  // namespace qv::test
