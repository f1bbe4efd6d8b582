#pragma once

namespace qv {

/// Reads commands and options from standard input, until quit, exit or the end of the input.
/// A failure is printed and the shell goes on.
void interactiveShell();

}  // namespace qv
