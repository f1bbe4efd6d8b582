#pragma once

#include <optional>
#include <span>

#include "common/Vectors.h"
#include "common/Vocabulary.h"

namespace qv {

/// The states of a basis. Operations take the code as an int.
struct BasisStatusCode {
  enum : int { basic = 1, atLower, atUpper, isFree, superbasic, unknown };
};

/// The element names of the states, in the order of their codes.
inline constexpr auto kBasisStatusNames =
    vocabulary("basic", "atLower", "atUpper", "isFree", "superbasic", "unknown");

/// The indexes in each basis state. Every operation throws ErrorClass for an unknown code.
struct BasisStatus {
  std::optional<IntVector> basic;
  std::optional<IntVector> atLower;
  std::optional<IntVector> atUpper;
  std::optional<IntVector> isFree;
  std::optional<IntVector> superbasic;
  std::optional<IntVector> unknown;

  /// -1 when the state's list is absent.
  int getNumberOfEl(int code) const;

  /// Throws ErrorClass when the state's list is absent or has no entry j.
  int getEl(int code, int j) const;

  /// Copies the state's list; false when it is absent.
  bool getIntVector(int code, std::span<int> destination) const;

  bool addIdx(int code, int idx);
  bool setIntVector(int code, std::span<const int> indexes);

  bool IsEqual(const BasisStatus& other) const;
  bool setRandom(double density, bool conformant, int lowest, int highest);
};

/// The lists of a BasisStatus, in the order of their codes.
inline constexpr std::array kBasisStatusLists = {&BasisStatus::basic,      &BasisStatus::atLower,
                                                 &BasisStatus::atUpper,    &BasisStatus::isFree,
                                                 &BasisStatus::superbasic, &BasisStatus::unknown};

}  // namespace qv
