#pragma once

#include "common/Model.h"

namespace qv {

/// All that differs between the options of variables, of objectives and of constraints.
struct OptionKind {
  const char* partName;
  const char* countName;
  bool numberedDownward;  ///< -1, -2, ... instead of 0, 1, ...

  const char* wrongSign;
  const char* outOfRange;
  const char* negativeElementCount;
  const char* negativeEnumerationCount;  ///< Null: such an option is accepted.

  bool comparesEnumerations;
  int lowestRandomEnumerated;
  int highestRandomEnumerated;

  /// The slot of an index in a dense array; negative when the index has the wrong sign.
  constexpr int positionOf(int idx) const {
    return numberedDownward ? objectivePosition(idx) : idx;
  }
  constexpr int indexAt(int position) const {
    return numberedDownward ? objectiveIndex(position) : position;
  }
  constexpr bool accepts(int idx) const { return positionOf(idx) >= 0; }
};

inline constexpr OptionKind kVariableOptions = {
    .partName = "variables",
    .countName = "numberOfVariables",
    .numberedDownward = false,
    .wrongSign = "the index of a variable cannot be negative.",
    .outOfRange = "Variable index out of range",
    .negativeElementCount = "the number of variables in otherVariableOption cannot be negative.",
    .negativeEnumerationCount = nullptr,
    .comparesEnumerations = true,
    .lowestRandomEnumerated = 0,
    .highestRandomEnumerated = 9};

inline constexpr OptionKind kObjectiveOptions = {
    .partName = "objectives",
    .countName = "numberOfObjectives",
    .numberedDownward = true,
    .wrongSign = "the index of an objective must be negative.",
    .outOfRange = "Objective index out of range",
    .negativeElementCount = "the number of objectives in otherObjectiveOption cannot be negative.",
    .negativeEnumerationCount =
        "the number of enumerations in otherObjectiveOption cannot be negative.",
    .comparesEnumerations = false,
    .lowestRandomEnumerated = -2,
    .highestRandomEnumerated = -1};

inline constexpr OptionKind kConstraintOptions = {
    .partName = "constraints",
    .countName = "numberOfConstraints",
    .numberedDownward = false,
    .wrongSign = "the index of a constraint cannot be negative.",
    .outOfRange = "Constraint index out of range",
    .negativeElementCount =
        "the number of constraints in otherConstraintOption cannot be negative.",
    .negativeEnumerationCount =
        "the number of enumerations in otherConstraintOption cannot be negative.",
    .comparesEnumerations = false,
    .lowestRandomEnumerated = 0,
    .highestRandomEnumerated = 4};

}  // namespace qv
