#include "app/ChildProcess.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Interruption.h"
#include "common/SignalDisposition.h"
#include "solvers/DefaultSolver.h"

namespace qv {
namespace {

/// The last byte of what the child hands back: what the rest of it is. At the end, it is taken off
/// without moving a text that may be as large as the instance.
constexpr char kText = 'T';
constexpr char kFailure = 'F';

/// The child's exit status when it could not hand back its text.
constexpr int kNotHandedBack = 125;

constexpr std::pair<int, std::string_view> kSignalNames[] = {
    {SIGFPE, "floating-point exception"},
    {SIGSEGV, "segmentation fault"},
    {SIGABRT, "aborted"},
    {SIGBUS, "bus error"},
    {SIGILL, "illegal instruction"},
    {SIGINT, "interrupted"},
    {SIGTERM, "terminated"},
    {SIGKILL, "killed"},
    {SIGPIPE, "broken pipe (what read the program's output has stopped reading)"},
    {SIGXCPU, "CPU time limit exceeded"},
};

std::string signalName(int signal) {
  for (const auto& [number, name] : kSignalNames) {
    if (number == signal) return std::string(name);
  }
  return "signal " + std::to_string(signal);
}

/// Both processes write to the same streams: what is buffered now must be written once, not once
/// by each of them.
void flushOutput() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

bool writeAll(int descriptor, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(descriptor, data.data(), data.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string readAll(int descriptor) {
  constexpr std::size_t kChunk = 1 << 16;
  std::string text;
  std::size_t size = 0;
  for (;;) {
    if (text.size() < size + kChunk) text.resize(std::max(2 * text.size(), size + kChunk));
    const ssize_t count = read(descriptor, text.data() + size, kChunk);
    if (count > 0) size += static_cast<std::size_t>(count);
    if (count == 0 || (count < 0 && errno != EINTR)) break;
  }
  text.resize(size);
  return text;
}

/// The child shares the parent's standard input. Its exit() would set the offset that the two
/// share back to where the child's copy of the input buffer ends, and the parent would then read
/// lines again that it has already run. Nor is the input the library's to read.
void withholdInput() {
  const int empty = open("/dev/null", O_RDONLY);
  if (empty > STDIN_FILENO) {
    dup2(empty, STDIN_FILENO);
    close(empty);
  }
}

/// A solve that nobody waits for any more ends with its parent, also when the parent is killed.
void followParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have gone before that took effect.
  if (getppid() != parent) _exit(kNotHandedBack);
}

/// Never returns into the caller's code: the child must not go on with what its parent does next,
/// nor run the parent's exit handlers a second time.
[[noreturn]] void runChild(int output, const std::function<std::string()>& work) {
  int status = kNotHandedBack;
  try {
    std::string message;
    char kind = kText;
    try {
      message = work();
    } catch (...) {
      message = currentErrorMessage();
      kind = kFailure;
    }
    flushOutput();
    if (writeAll(output, message) && writeAll(output, std::string_view(&kind, 1))) status = 0;
  } catch (...) {
    flushOutput();
  }
  _exit(status);
}

int waitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

/// A started child and the end of the pipe that its text comes through. However the parent
/// leaves, the pipe is closed and the child reaped: it neither blocks on a pipe that nobody reads
/// nor stays behind as a zombie.
class StartedChild {
 public:
  StartedChild(pid_t child, int output) : child_(child), output_(output) {}
  StartedChild(const StartedChild&) = delete;
  StartedChild& operator=(const StartedChild&) = delete;
  ~StartedChild() {
    closeOutput();
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      waitFor(child_);
    }
  }

  std::string text(std::string_view library) {
    std::string text;
    reportingLackOfMemory("take the result of the " + std::string(library) + " library",
                          [&] { text = readAll(output_); });
    closeOutput();
    return text;
  }

  /// The status of the child once it has ended.
  int status() { return waitFor(std::exchange(child_, 0)); }

 private:
  void closeOutput() {
    if (output_ >= 0) close(std::exchange(output_, -1));
  }

  pid_t child_;
  int output_;
};

std::string outcome(std::string_view library, int status, std::string text) {
  const std::string who = "the " + std::string(library) + " library ";
  if (WIFSIGNALED(status)) {
    throw ErrorClass(who + "ended abnormally: " + signalName(WTERMSIG(status)));
  }
  if (status < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
    const std::string code = status >= 0 && WIFEXITED(status)
                                 ? " with status " + std::to_string(WEXITSTATUS(status))
                                 : "";
    throw ErrorClass(who + "ended its process" + code + " without a result");
  }
  const char kind = text.back();
  text.pop_back();
  if (kind == kFailure) throw ErrorClass(std::move(text));
  return text;
}

/// Hands Ctrl-C over to the child for as long as it runs. One that came before gives up the solve
/// before the child starts; from the start of the child on, Ctrl-C reaches the child alone, also
/// one that comes while the process is being split, which the signal mask holds back until each
/// side has its disposition.
class InterruptsToTheChild {
 public:
  explicit InterruptsToTheChild(std::string_view library) {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &mask_);
    if (takeInterruption()) {
      pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
      throw Interruption("interrupted (Ctrl-C) before the " + std::string(library) +
                         " library started");
    }
  }
  InterruptsToTheChild(const InterruptsToTheChild&) = delete;
  InterruptsToTheChild& operator=(const InterruptsToTheChild&) = delete;
  ~InterruptsToTheChild() {
    sigset_t all;
    pthread_sigmask(SIG_BLOCK, nullptr, &all);
    sigaddset(&all, SIGINT);
    // What SIGINT did before comes back with the signal held, so that none finds it in between.
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    ignoring_.reset();
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }

  /// The child meets Ctrl-C as the program would have without this.
  void inChild() const {
    restoreProgramInterrupts();
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }

  /// A Ctrl-C held back here reached the child too; a library that stops on it still delivers
  /// its result.
  void inParent() {
    ignoring_.emplace(SIGINT, SIG_IGN);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }

 private:
  sigset_t mask_{};
  std::optional<SignalDisposition> ignoring_;
};

[[noreturn]] void refuse(std::string_view library, int error) {
  throw ErrorClass(
      "the " + std::string(library) +
      " library could not be started in a process of its own: " + std::strerror(error));
}

}  // namespace

std::string runInChildProcess(std::string_view library, const std::function<std::string()>& work) {
  flushOutput();
  InterruptsToTheChild interrupts(library);
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) refuse(library, errno);
  // Ignored, as it may be by whoever started the program, it would leave no status to wait for.
  const SignalDisposition childStatus(SIGCHLD, SIG_DFL);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    interrupts.inChild();
    followParent(parent);
    withholdInput();
    runChild(ends[1], work);
  }
  interrupts.inParent();
  if (child < 0) {
    const int error = errno;
    close(ends[0]);
    close(ends[1]);
    refuse(library, error);
  }
  close(ends[1]);
  StartedChild started(child, ends[0]);
  std::string text = started.text(library);
  return outcome(library, started.status(), std::move(text));
}

}  // namespace qv
