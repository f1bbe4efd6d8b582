#pragma once

#include <span>
#include <string>

namespace qv {

/// The whole program: the shell when there are no arguments, otherwise one service method.
///
/// Returns the exit status. It is 0 also when the method delivered an error result, and 1 when the
/// run did not get as far as the method or its output could not be written.
int runProgram(std::span<const std::string> arguments);

}  // namespace qv
