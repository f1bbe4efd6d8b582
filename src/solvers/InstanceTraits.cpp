/*
 * Searches an instance for NaN and throws an ErrorClass that names the first place found.
 * Variables come before constraints and these before the first objective, so of several such
 * places the earliest in that order is reported.
 */
#include "solvers/InstanceTraits.h"

#include <span>
#include <string>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "common/Numbers.h"

namespace qv {

void refuseUndefinedNumbers(QVInstance& instance) {
  // Throws, so the loops need no exit of their own. A NaN bound of the fourth variable reads
  // "variable 3 has a bound that is not a number".
  const auto refuse = [](const std::string& owner, const char* what) {
    throw ErrorClass(owner + " has " + what + " that is not a number");
  };
  const std::span<const double> variableLower = instance.getVariableLowerBounds();
  const std::span<const double> variableUpper = instance.getVariableUpperBounds();
  for (std::size_t j = 0; j < variableLower.size(); ++j) {
    if (QVIsnan(variableLower[j]) || QVIsnan(variableUpper[j])) {
      refuse("variable " + std::to_string(j), "a bound");
    }
  }
  const std::span<const double> constraintLower = instance.getConstraintLowerBounds();
  const std::span<const double> constraintUpper = instance.getConstraintUpperBounds();
  const std::span<const double> constraintConstants = instance.getConstraintConstants();
  for (std::size_t i = 0; i < constraintLower.size(); ++i) {
    if (QVIsnan(constraintLower[i]) || QVIsnan(constraintUpper[i]) ||
        QVIsnan(constraintConstants[i])) {
      refuse("constraint " + std::to_string(i), "a bound or constant");
    }
  }
  // Only the first objective reaches a library.
  if (instance.getObjectiveNumber() <= 0) return;
  // The return above keeps the reads of element 0 from here on away from an instance without
  // objectives.
  const std::string objective = "objective " + std::to_string(objectiveIndex(0));
  if (std::ranges::any_of(instance.getDenseObjectiveCoefficients()[0], QVIsnan)) {
    refuse(objective, "a coefficient");
  }
  if (QVIsnan(instance.getObjectiveConstants()[0])) refuse(objective, "a constant");
}

}  // namespace qv
