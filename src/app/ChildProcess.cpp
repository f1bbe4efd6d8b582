#include "app/ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <utility>

#include "common/ErrorClass.h"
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

}  // namespace

std::string runInChildProcess(std::string_view library, const std::function<std::string()>& work) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return work();
  flushOutput();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    runChild(ends[1], work);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return work();
  }
  const SignalDisposition interruptsGoToTheChild(SIGINT, SIG_IGN);
  std::string text = readAll(ends[0]);
  close(ends[0]);
  return outcome(library, waitFor(child), std::move(text));
}

}  // namespace qv
