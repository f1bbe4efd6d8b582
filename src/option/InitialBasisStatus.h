#pragma once

#include "option/OptionList.h"

// A basis as one word for each variable. No document holds one: they use BasisStatus.

namespace qv {

struct InitBasStatus {
  int idx = -1;
  std::string value = "unknown";

  /// The index plays no part when the status is "unknown" or empty.
  bool IsEqual(const InitBasStatus& that) const;
};

struct InitialBasisStatus {
  int numberOfVar = 0;
  std::vector<InitBasStatus> var;

  /// Takes the name of any basis state but "isFree".
  bool addVar(int idx, std::string value);
  bool setVar(int n, std::span<const InitBasStatus> entries);
  bool IsEqual(const InitialBasisStatus& that) const;

  static constexpr OptionListLayout kList{&InitialBasisStatus::numberOfVar,
                                          &InitialBasisStatus::var, "InitBasStatus", "var"};
};

}  // namespace qv
