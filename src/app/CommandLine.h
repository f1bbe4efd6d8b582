#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "app/OptionRecord.h"

namespace qv {

/// The most bytes of a command line: a blank, each argument with a blank after it, and a NUL.
inline constexpr std::size_t MAXCHARS = 5000;

/// Stores the options of the arguments, and for those not given the options of the configuration
/// file that they name. An argument that follows a keyword is its value, whatever it holds; all
/// others are read by the OptionScanner. Throws ErrorClass, keeping what it has stored so far.
void readCommandLine(std::span<const std::string> arguments, qvOptionsStruc& record);

}  // namespace qv
