/*
 * Raises real SIGINT signals to check that Ctrl-C is noted while an Interruptible lives, reported
 * once, and handled as before afterwards.
 */
#include "common/Interruption.h"

#include <csignal>

#include "common/SignalDisposition.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::errorOf;

void (*handlerOfCtrlC())(int) {
  struct sigaction current {};
  // With no new action given, sigaction only reports the current one.
  sigaction(SIGINT, nullptr, &current);
  return current.sa_handler;
}

TEST(Interruption, CtrlCIsNotedOnceWhileInterruptibleLives) {
  const auto before = handlerOfCtrlC();
  {
    const Interruptible interruptible;
    {
      const Interruptible atAPrompt(Interruptible::Waits::end);
      EXPECT_FALSE(takeInterruption());
      // The note taken here outlives the inner object and is reported by the outer scope.
      std::raise(SIGINT);
    }
    EXPECT_EQ(errorOf([] { throwIfInterrupted("while testing"); }),
              "interrupted (Ctrl-C) while testing");
    EXPECT_EQ(errorOf([] { throwIfInterrupted("while testing"); }), "(no error)");
  }
  EXPECT_EQ(handlerOfCtrlC(), before);
}

TEST(Interruption, AnIgnoredCtrlCStaysIgnored) {
  // This must come first, since Interruptible respects the disposition it finds.
  const SignalDisposition ignored(SIGINT, SIG_IGN);
  const Interruptible interruptible;
  EXPECT_EQ(handlerOfCtrlC(), SIG_IGN);
  std::raise(SIGINT);
  EXPECT_FALSE(takeInterruption());
}

}  // namespace
}  // namespace qv
