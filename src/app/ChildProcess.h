#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "common/ErrorClass.h"
#include "solvers/RunSolver.h"

// A library's work in a process of its own: whatever the library does to that process (a
// signal, a failed assertion, an exit) leaves this one standing to report it.

namespace qv {

/// A child process that died, or ended without handing back its text.
class AbnormalEnd : public ErrorClass {
 public:
  AbnormalEnd(std::string message, std::string ending, bool libraryFault)
      : ErrorClass(std::move(message)), ending(std::move(ending)), libraryFault(libraryFault) {}

  /// What ended it, without the library's name: "ended abnormally: aborted".
  std::string ending;
  /// Whether the library ended it (a crash, a failed assertion, an exit), rather than the user's
  /// Ctrl-C, a signal sent from outside, a limit of the system or a reader that went away.
  bool libraryFault;
};

/// Runs `work` in a child process and returns the text that it returned there. An exception that
/// `work` throws is thrown here as an ErrorClass with the same message. A child that dies, or ends
/// without handing back its text, becomes an ErrorClass that names the library: "the SYMPHONY
/// library ended abnormally: floating-point exception". So does a child that cannot be started
/// (no pipe or no process to be had): `work` is then not run at all, since nothing would be left
/// to report a crash. The error of a child that dies or ends without its text is an AbnormalEnd.
///
/// What the child prints comes after what was printed before the call and before what is printed
/// after it; it reads nothing of this process's standard input. While the child runs, Ctrl-C
/// reaches it and not this process, so that a library that stops on it still delivers its result
/// (this process only notes that it came, for the AbnormalEnd of a child ended after it); a
/// Ctrl-C that Interruptible noted before gives up the solve before the child starts, as an
/// Interruption.
/// The child ends at once when this process ends, however that happens.
std::string runInChildProcess(std::string_view library, const std::function<std::string()>& work);

/// Runs `solve` with SolveApproach::asGiven in a child process, as runInChildProcess does. Where
/// the library ends that child by a fault of its own and `canRunConservatively`, the solve runs
/// once more in a new child, with SolveApproach::conservative: what that run gives is the answer,
/// and where it ends abnormally too, the error says what ended each run. A Ctrl-C during the first
/// run, or before the second starts, runs nothing more.
std::string solveInChildProcess(std::string_view library, bool canRunConservatively,
                                const std::function<std::string(SolveApproach)>& solve);

}  // namespace qv
