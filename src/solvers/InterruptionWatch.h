#pragma once

#include <functional>
#include <memory>

// Ctrl-C during a solve. The libraries answer SIGINT each in their own way, if at all: one asks on
// standard input what to do, one treats the search it cut short as a proof, some end the process.
// So while a solve runs none of them sees the signal. A thread of our own takes it, notes that the
// user wants the solve stopped, and asks the library to stop through the means that the library
// offers for that (StopOnInterrupt); the driver then reports the best point that the library has,
// and no verdict.

namespace qv {

/// Keeps SIGINT away from the libraries for as long as it lives, and watches for it. Made by the
/// solve stage; only the first of several nested ones watches.
///
/// A Ctrl-C asks the library that runs to stop. Where none runs that can be asked, or one has not
/// stopped a few seconds later, or at a second Ctrl-C, the solve ends as SIGINT would have ended
/// it: the process does what it did on SIGINT before the solve. A process that ignored SIGINT goes
/// on ignoring it.
class InterruptionWatch {
 public:
  InterruptionWatch();
  InterruptionWatch(const InterruptionWatch&) = delete;
  InterruptionWatch& operator=(const InterruptionWatch&) = delete;
  ~InterruptionWatch();

 private:
  class Watcher;
  std::unique_ptr<Watcher> watcher_;
};

/// Whether the user has asked with Ctrl-C that the solve under way stop. Then whatever the
/// library says is at most a point: a run cut short proves nothing.
bool interrupted();

/// Says that a library runs that stops when asked, for as long as it lives: a Ctrl-C then calls
/// `stop`, at once if it has come already. `stop` runs on the watching thread while the library
/// works on its own: it may only set what the library reads to learn that it is to stop. A
/// library that asks `interrupted()` itself needs none.
class StopOnInterrupt {
 public:
  explicit StopOnInterrupt(std::function<void()> stop = {});
  StopOnInterrupt(const StopOnInterrupt&) = delete;
  StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;
  ~StopOnInterrupt();

 private:
  std::function<void()> stop_;
};

}  // namespace qv
