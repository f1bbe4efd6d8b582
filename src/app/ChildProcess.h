#pragma once

#include <functional>
#include <string>
#include <string_view>

// A library's work in a process of its own: whatever the library does to that process (a
// signal, a failed assertion, an exit) leaves this one standing to report it.

namespace qv {

/// Runs `work` in a child process and returns the text that it returned there. An exception that
/// `work` throws is thrown here as an ErrorClass with the same message. A child that dies, or ends
/// without handing back its text, becomes an ErrorClass that names the library: "the SYMPHONY
/// library ended abnormally: floating-point exception". So does a child that cannot be started
/// (no pipe or no process to be had): `work` is then not run at all, since nothing would be left
/// to report a crash.
///
/// What the child prints comes after what was printed before the call and before what is printed
/// after it; it reads nothing of this process's standard input. While the child runs, Ctrl-C
/// reaches it and not this process, so that a library that stops on it still delivers its result;
/// a Ctrl-C that Interruptible noted before gives up the solve before the child starts, as an
/// Interruption.
/// The child ends at once when this process ends, however that happens.
std::string runInChildProcess(std::string_view library, const std::function<std::string()>& work);

}  // namespace qv
