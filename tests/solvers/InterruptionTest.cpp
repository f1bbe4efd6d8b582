// The watch over Ctrl-C during a solve, in a process of its own for each case, as a solve has one,
// and what a run that the user stopped may claim.
// What each library does when asked is tested with the program (tests/app/InterruptTest.cpp).

#include "solvers/InterruptionWatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "solvers/linear/LinearBackend.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

class Interruption : public testing::Test {
 protected:
  // The watch has a thread of its own; the case runs in a freshly started process.
  Interruption() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

/// As the terminal sends it: to the process, not to a thread.
void pressCtrlC() { ::kill(::getpid(), SIGINT); }

[[noreturn]] void waitForTheEnd() {
  for (;;) std::this_thread::sleep_for(1s);
}

void awaitInterruption() {
  while (!interrupted()) std::this_thread::sleep_for(1ms);
}

TEST_F(Interruption, WithNoLibraryToAskTheSolveEndsAsSigintEndsIt) {
  EXPECT_EXIT(
      {
        std::signal(SIGINT, SIG_DFL);
        const InterruptionWatch watch;
        pressCtrlC();
        waitForTheEnd();
      },
      testing::KilledBySignal(SIGINT), "");
}

TEST_F(Interruption, TheLibraryIsAskedOnceAndASecondCtrlCEndsTheSolve) {
  EXPECT_EXIT(
      {
        std::signal(SIGINT, SIG_DFL);
        const InterruptionWatch watch;
        std::atomic<int> asked = 0;
        const StopOnInterrupt library([&] { ++asked; });
        pressCtrlC();
        awaitInterruption();
        // A library that starts after the Ctrl-C is asked at once.
        std::atomic<int> askedLater = 0;
        {
          const StopOnInterrupt later([&] { ++askedLater; });
        }
        if (asked != 1 || askedLater != 1) std::_Exit(1);
        pressCtrlC();
        waitForTheEnd();
      },
      testing::KilledBySignal(SIGINT), "");
}

TEST_F(Interruption, AProcessThatIgnoresCtrlCGoesOnIgnoringIt) {
  EXPECT_EXIT(
      {
        std::signal(SIGINT, SIG_IGN);
        {
          const InterruptionWatch watch;
          std::atomic<int> asked = 0;
          const StopOnInterrupt library([&] { ++asked; });
          pressCtrlC();
          // Time for the watch to see it.
          std::this_thread::sleep_for(100ms);
          if (asked != 0 || interrupted()) std::_Exit(1);
        }
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(StoppedRun, ClaimsNoVerdictAndKeepsOnlyAPointOfTheProblem) {
  // x0 + x1 >= 1, 0 <= x <= 1.
  LinearProblem problem;
  const int starts[] = {0, 2};
  const int columns[] = {0, 1};
  const double ones[] = {1, 1};
  problem.packedMatrix.copyOf(false, 2, 1, 2, ones, columns, starts, nullptr);
  problem.columnLower = {0, 0};
  problem.columnUpper = {1, 1};
  problem.rowLower = {1};
  problem.rowUpper = {QVDBL_MAX};
  problem.objective = {1, 1};

  const std::vector<double> inside = {1, 0};
  const std::vector<double> outside = {0, 0};
  struct Case {
    SolutionStatus said;
    std::vector<double> point;
    std::string_view type;
    bool keepsPoint;
  };
  const Case cases[] = {
      {LinearSolution::kOptimal, inside, "other", true},
      {LinearSolution::kInfeasible, outside, "other", false},
      {LinearSolution::kUnbounded, inside, "other", true},
      {{Verdict::feasible, "node limit reached"}, inside, "feasible", true},
      {{Verdict::feasible, "node limit reached"}, outside, "other", false},
  };
  for (const Case& stopped : cases) {
    LinearSolution solution;
    solution.status = stopped.said;
    solution.values = stopped.point;
    solution.hasDuals = true;
    solution.rowPrices = {1};
    solution.columnBasis = {1, 2};
    solution.rowBasis = {2};
    solution.takeAsStopped(problem);
    const std::string said(wordOf(stopped.said.verdict));
    EXPECT_EQ(wordOf(solution.status.verdict), stopped.type) << said;
    EXPECT_EQ(solution.status.description, "the user stopped the solve") << said;
    EXPECT_EQ(solution.values, stopped.keepsPoint ? stopped.point : std::vector<double>{}) << said;
    EXPECT_FALSE(solution.hasDuals) << said;
    EXPECT_TRUE(solution.rowPrices.empty() && solution.columnBasis.empty() &&
                solution.rowBasis.empty())
        << said;
  }
}

}  // namespace
}  // namespace qv
