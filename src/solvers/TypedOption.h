#pragma once

#include <IpOptionsList.hpp>
#include <cstdlib>
#include <string>

#include "common/Numbers.h"
#include "option/SolverOptions.h"

namespace qv {

/// Stores an option of type "numeric", "integer" or "string" under `key` in an option list of Ipopt
/// or Bonmin, and passes over any other. The library itself complains of what it does not accept.
inline void setTypedOption(Ipopt::OptionsList& list, const std::string& key,
                           const SolverOption& option) {
  if (option.type == "numeric") list.SetNumericValue(key, qv_strtod(option.value.c_str(), nullptr));
  if (option.type == "integer") list.SetIntegerValue(key, std::atoi(option.value.c_str()));
  if (option.type == "string") list.SetStringValue(key, option.value);
}

}  // namespace qv
