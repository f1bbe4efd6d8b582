#include "common/Interruption.h"

#include <atomic>

namespace qv {
namespace {

// Lock-free, so the handler may set it; taking it is one exchange, in which none can get lost.
std::atomic<bool> noted = false;
static_assert(std::atomic<bool>::is_always_lock_free);

int depth = 0;
struct sigaction programDisposition {};

extern "C" void noteCtrlC(int) { noted = true; }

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

bool takeInterruption() { return noted.exchange(false); }

void throwIfInterrupted(const char* what) {
  if (takeInterruption()) throw Interruption(std::string("interrupted (Ctrl-C) ") + what);
}

void restoreProgramInterrupts() {
  if (depth > 0) sigaction(SIGINT, &programDisposition, nullptr);
}

}  // namespace qv
