#include "common/Interruption.h"

namespace qv {
namespace {

volatile std::sig_atomic_t noted = 0;

int depth = 0;
struct sigaction programDisposition {};

extern "C" void noteCtrlC(int) { noted = 1; }

}  // namespace

Interruptible::Interruptible(Waits waits) {
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  if (current.sa_handler == SIG_IGN) return;
  if (depth++ == 0) programDisposition = current;
  // Without SA_RESTART a wait ends with EINTR.
  noting_.emplace(SIGINT, noteCtrlC, waits == Waits::end ? 0 : SA_RESTART);
}

Interruptible::~Interruptible() {
  if (!noting_) return;
  noting_.reset();
  --depth;
}

bool takeInterruption() {
  if (noted == 0) return false;
  noted = 0;
  return true;
}

void throwIfInterrupted(const char* what) {
  if (takeInterruption()) throw Interruption(std::string("interrupted (Ctrl-C) ") + what);
}

void restoreProgramInterrupts() {
  if (depth > 0) sigaction(SIGINT, &programDisposition, nullptr);
}

}  // namespace qv
