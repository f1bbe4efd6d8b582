#pragma once

#include <csignal>
#include <optional>
#include <string>

#include "common/ErrorClass.h"
#include "common/SignalDisposition.h"

// Ctrl-C as a request to give up the work under way rather than to end the program.

namespace qv {

/// The failure of work that Ctrl-C has ended.
class Interruption : public ErrorClass {
 public:
  using ErrorClass::ErrorClass;
};

/// While one lives, Ctrl-C does not end the program: it is only noted, and the work under way gives
/// up at its next check (`throwIfInterrupted`). Where SIGINT is ignored, as for a program started
/// in the background, it stays ignored. They nest; the innermost one decides about waits.
class Interruptible {
 public:
  /// Whether a wait of the program (reading from a terminal or a pipe, waiting for a process) ends
  /// at Ctrl-C, as at a prompt, or goes on to the end of what it waits for.
  enum class Waits { goOn, end };

  explicit Interruptible(Waits waits = Waits::goOn);
  Interruptible(const Interruptible&) = delete;
  Interruptible& operator=(const Interruptible&) = delete;
  ~Interruptible();

 private:
  std::optional<SignalDisposition> noting_;
};

/// Whether Ctrl-C came since the last time it was taken. It is taken: the next call says false.
bool takeInterruption();

/// Throws Interruption "interrupted (Ctrl-C) " followed by `what` when Ctrl-C came since it was
/// last taken.
void throwIfInterrupted(const char* what);

/// Gives SIGINT back the disposition it had before the outermost Interruptible, for a child process
/// that is to meet Ctrl-C as the program itself would have without one.
void restoreProgramInterrupts();

}  // namespace qv
