#pragma once

#include "option/OptionList.h"

namespace qv {

/// A free-form option of the general, system, service or job part.
struct OtherOption {
  std::string name;
  std::string value;
  std::string description;

  bool IsEqual(const OtherOption& that) const;
  bool setRandom(double density, bool conformant);
};

struct OtherOptions : OptionList<OtherOptions> {
  int numberOfOtherOptions = 0;
  std::vector<OtherOption> other;

  /// Refuses an empty name.
  bool addOther(std::string name, std::string value, std::string description);
  bool setOther(int n, std::span<const OtherOption> others);

  static constexpr OptionListLayout kList{&OtherOptions::numberOfOtherOptions, &OtherOptions::other,
                                          "otherOptions", "otherOptions"};
};

}  // namespace qv
