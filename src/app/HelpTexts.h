#pragma once

#include <string>

namespace qv {

/// The help for the command line.
std::string get_help();

/// The commands and options of the shell.
std::string get_options();

/// How to find the version of a checkout.
std::string get_version();

}  // namespace qv
