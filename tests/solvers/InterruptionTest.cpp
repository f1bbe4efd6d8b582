// The watch over Ctrl-C during a solve, in a process of its own for each case, as a solve has one.
// What each library does when asked is tested with the program (tests/app/InterruptTest.cpp).

#include "solvers/Interruption.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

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

}  // namespace
}  // namespace qv
