#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/ErrorClass.h"
#include "result/Lists.h"
#include "result/QVResult.h"

// Internal: the variables, objectives and constraints of a solution have one shape. A Kind holds
// what tells them apart.

namespace qv::results {

template <class Part, class Values>
struct Kind {
  int object;
  int (QVResult::*instanceSize)() const;
  std::optional<Part> OptimizationSolution::*part;
  std::string_view partElement;
  std::optional<Values> Part::*values;
  std::string_view valuesElement;

  bool isObjectives() const { return object == ObjectKind::objectives; }
  int indexAt(int position) const { return isObjectives() ? objectiveIndex(position) : position; }
  bool accepts(int idx) const { return (idx < 0) == isObjectives(); }
  bool acceptsAll(std::span<const int> indexes) const {
    return std::all_of(indexes.begin(), indexes.end(), [this](int idx) { return accepts(idx); });
  }

  /// How many the instance has; negative while that is not set.
  int sizeIn(const QVResult& result) const { return (result.*instanceSize)(); }
};

inline constexpr Kind<VariableSolution, VariableValues> kVariables{
    .object = ObjectKind::variables,
    .instanceSize = &QVResult::getVariableNumber,
    .part = &OptimizationSolution::variables,
    .partElement = "variables",
    .values = &VariableSolution::values,
    .valuesElement = "values"};

/// The variables again, with their second list of values.
inline constexpr Kind<VariableSolution, VariableValuesString> kStringVariables{
    .object = kVariables.object,
    .instanceSize = kVariables.instanceSize,
    .part = kVariables.part,
    .partElement = kVariables.partElement,
    .values = &VariableSolution::valuesString,
    .valuesElement = "valuesString"};

inline constexpr Kind<ObjectiveSolution, ObjectiveValues> kObjectives{
    .object = ObjectKind::objectives,
    .instanceSize = &QVResult::getObjectiveNumber,
    .part = &OptimizationSolution::objectives,
    .partElement = "objectives",
    .values = &ObjectiveSolution::values,
    .valuesElement = "values"};

inline constexpr Kind<ConstraintSolution, DualVariableValues> kConstraints{
    .object = ObjectKind::constraints,
    .instanceSize = &QVResult::getConstraintNumber,
    .part = &OptimizationSolution::constraints,
    .partElement = "constraints",
    .values = &ConstraintSolution::dualValues,
    .valuesElement = "dualValues"};

/// Calls the action with the kind that an ObjectKind names. Throws ErrorClass for any other code.
template <class Action>
auto withKind(int object, std::string_view routine, Action action) {
  switch (object) {
    case ObjectKind::variables:
      return action(kVariables);
    case ObjectKind::objectives:
      return action(kObjectives);
    case ObjectKind::constraints:
      return action(kConstraints);
    default:
      throw ErrorClass("target object not implemented in " + std::string(routine));
  }
}

/// Null without the solution.
template <class Result>
auto* solutionAt(Result& result, int solIdx) {
  return entryAt(reach(result.optimization), solIdx);
}

/// Fills an empty place of the solution list; null outside the list.
inline OptimizationSolution* ensureSolutionAt(QVResult& result, int solIdx) {
  return ensureEntryAt(unlessEmpty(reach(result.optimization)), solIdx);
}

}  // namespace qv::results
