#pragma once

#include <csignal>

namespace qv {

/// What a signal does (a handler, ignored, the default) for as long as this object lives, and
/// what it did before, which it puts back when it goes.
///
/// Solver libraries install handlers of their own during a solve, and some leave them behind,
/// pointing at what they have freed; a child process of the solve must find the signal as its
/// parent's caller left it.
class SignalDisposition {
 public:
  /// Only keeps what `signal` does now, to put it back at the end.
  explicit SignalDisposition(int signal);
  /// Also has `signal` take `handler` (SIG_IGN, SIG_DFL or a function) until the end, with the
  /// sigaction flags given (SA_RESTART, say).
  SignalDisposition(int signal, void (*handler)(int), int flags = 0);
  SignalDisposition(const SignalDisposition&) = delete;
  SignalDisposition& operator=(const SignalDisposition&) = delete;
  ~SignalDisposition();

  /// Puts back what the signal did before, now, in a process that will not see the end of this
  /// object: a child that leaves by _exit.
  void restore() const;

 private:
  int signal_;
  struct sigaction previous_ {};
};

}  // namespace qv
