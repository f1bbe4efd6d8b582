/*
 * Both constructors store the present action of the signal in previous_, which restore() hands
 * back to sigaction. Objects for the same signal have to end in reverse order, since each puts
 * back what it found.
 */
#include "common/SignalDisposition.h"

namespace qv {

SignalDisposition::SignalDisposition(int signal) : signal_(signal) {
  // With a null new action, sigaction only reports the present one and changes nothing.
  sigaction(signal_, nullptr, &previous_);
}

SignalDisposition::SignalDisposition(int signal, void (*handler)(int), int flags)
    : signal_(signal) {
  struct sigaction replacement {};
  replacement.sa_handler = handler;
  replacement.sa_flags = flags;
  sigemptyset(&replacement.sa_mask);
  sigaction(signal_, &replacement, &previous_);
}

SignalDisposition::~SignalDisposition() { restore(); }

void SignalDisposition::restore() const { sigaction(signal_, &previous_, nullptr); }

}  // namespace qv
