#include "solvers/InterruptionWatch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace qv {
namespace {

/// How long a library has to stop after a Ctrl-C before the solve is ended.
constexpr std::chrono::seconds kGrace{5};

std::atomic<bool> interruptedNow{false};
std::atomic<bool> watching{false};

/// The stops that StopOnInterrupt holds, and the lock that keeps one from being called after it
/// has gone.
std::mutex stopsLock;
std::vector<const std::function<void()>*> stops;

/// False when no library is running that can be asked to stop.
bool stopLibraries() {
  const std::scoped_lock lock(stopsLock);
  interruptedNow = true;
  for (const std::function<void()>* stop : stops) {
    if (*stop) (*stop)();
  }
  return !stops.empty();
}

sigset_t interruptSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

class InterruptionWatch::Watcher {
 public:
  Watcher() {
    interruptedNow = false;
    const sigset_t set = interruptSignal();
    signals_ = signalfd(-1, &set, SFD_CLOEXEC);
    done_ = eventfd(0, EFD_CLOEXEC);
    // Without its descriptors the watch cannot see a Ctrl-C, which then reaches the libraries.
    if (signals_ < 0 || done_ < 0) return;
    sigaction(SIGINT, nullptr, &disposition_);
    pthread_sigmask(SIG_BLOCK, &set, &mask_);
    thread_ = std::thread([this] { watch(); });
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  ~Watcher() {
    if (thread_.joinable()) {
      const std::uint64_t one = 1;
      while (write(done_, &one, sizeof one) < 0 && errno == EINTR) {
      }
      thread_.join();
      // A Ctrl-C that came as the solve ended is dropped: the result is there.
      const sigset_t set = interruptSignal();
      const timespec now{};
      while (sigtimedwait(&set, nullptr, &now) == SIGINT) {
      }
      pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }
    if (signals_ >= 0) close(signals_);
    if (done_ >= 0) close(done_);
  }

 private:
  void watch() const {
    using Clock = std::chrono::steady_clock;
    const bool ignored = disposition_.sa_handler == SIG_IGN;
    std::optional<Clock::time_point> deadline;
    for (;;) {
      int timeout = -1;
      if (deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
        timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
      }
      pollfd ready[] = {{signals_, POLLIN, 0}, {done_, POLLIN, 0}};
      const int count = poll(ready, 2, timeout);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0 || (ready[1].revents & POLLIN) != 0) return;
      if (count == 0) return endSolve();
      signalfd_siginfo info{};
      if (read(signals_, &info, sizeof info) != sizeof info || ignored) continue;
      if (deadline) return endSolve();
      deadline = Clock::now() + kGrace;
      if (!stopLibraries()) return endSolve();
    }
  }

  /// Does what SIGINT did before the solve: as a rule, ends the process.
  void endSolve() const {
    sigaction(SIGINT, &disposition_, nullptr);
    const sigset_t set = interruptSignal();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGINT);
  }

  sigset_t mask_{};
  struct sigaction disposition_ {};
  int signals_ = -1;
  int done_ = -1;
  std::thread thread_;
};

InterruptionWatch::InterruptionWatch() {
  if (!watching.exchange(true)) watcher_ = std::make_unique<Watcher>();
}

InterruptionWatch::~InterruptionWatch() {
  if (!watcher_) return;
  watcher_.reset();
  watching = false;
}

bool interrupted() { return interruptedNow; }

StopOnInterrupt::StopOnInterrupt(std::function<void()> stop) : stop_(std::move(stop)) {
  const std::scoped_lock lock(stopsLock);
  stops.push_back(&stop_);
  if (interruptedNow && stop_) stop_();
}

StopOnInterrupt::~StopOnInterrupt() {
  const std::scoped_lock lock(stopsLock);
  std::erase(stops, &stop_);
}

}  // namespace qv
