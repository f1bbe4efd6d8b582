#pragma once

#include <string>

namespace qv {

/// The version banner: nine lines, of which the first two and the last are empty.
std::string QVgetVersionInfo();

}  // namespace qv
