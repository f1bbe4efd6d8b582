#pragma once

#include "option/QVOption.h"
#include "support/TestSupport.h"

namespace qv::test {

using Ints = std::vector<int>;
using Doubles = std::vector<double>;
using Texts = std::vector<std::string>;

/// The line that a setter prints as it refuses ("" for none), or "(accepted)".
inline std::string refusalOf(const std::function<bool()>& setter) {
  bool accepted = false;
  std::string output = outputOf([&] { accepted = setter(); });
  if (accepted) return "(accepted)" + output;
  if (output.empty()) return output;
  EXPECT_EQ(output.back(), '\n');
  output.pop_back();
  return output;
}

/// Gives a span what the container matchers need.
template <class T>
auto copyOf(std::span<T> entries) {
  return std::vector(entries.begin(), entries.end());
}

inline std::string mustBeDefined(const std::string& part, const std::string& wanted = "data") {
  return "<" + part + "> object must be defined before getting the " + wanted;
}

}  // namespace qv::test
