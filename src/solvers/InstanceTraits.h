#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "instance/QVInstance.h"

// What decides which solver can take an instance, and how.

namespace qv {

inline bool hasIntegers(QVInstance& instance) {
  return instance.getNumberOfIntegerVariables() + instance.getNumberOfBinaryVariables() > 0;
}

inline bool hasSemiVariables(QVInstance& instance) {
  return instance.getNumberOfSemiIntegerVariables() > 0 ||
         instance.getNumberOfSemiContinuousVariables() > 0;
}

inline bool isNonlinear(QVInstance& instance) {
  return instance.getNumberOfNonlinearExpressions() > 0 || instance.getNumberOfQuadraticTerms() > 0;
}

inline bool hasObjective(QVInstance& instance) { return instance.getObjectiveNumber() > 0; }

/// Only the first objective is optimized.
inline bool isMaximization(QVInstance& instance) {
  return hasObjective(instance) && instance.getObjectiveMaxOrMins()[0] != "min";
}

/// Throws ErrorClass for a NaN among the bounds, the constants and the linear objective
/// coefficients: the libraries read it each in its own way, and some call the problem solved.
inline void refuseUndefinedNumbers(QVInstance& instance) {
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
  const std::span<const std::vector<double>> coefficients =
      instance.getDenseObjectiveCoefficients();
  const std::span<const double> objectiveConstants = instance.getObjectiveConstants();
  for (std::size_t k = 0; k < coefficients.size(); ++k) {
    const std::string objective = "objective " + std::to_string(-1 - static_cast<int>(k));
    if (std::ranges::any_of(coefficients[k], QVIsnan)) refuse(objective, "a coefficient");
    if (QVIsnan(objectiveConstants[k])) refuse(objective, "a constant");
  }
}

/// Narrows the bounds of a variable of type 'I' or 'B' to the values it can take. The libraries
/// leave that to their callers, and return points outside fractional bounds.
inline void tightenToIntegers(char type, double& lower, double& upper) {
  constexpr double kRoundingError = 1e-9;
  lower = std::ceil(lower - kRoundingError) + 0.0;  // The sum turns -0 into 0.
  upper = std::floor(upper + kRoundingError);
  if (type != 'B') return;
  lower = std::max(lower, 0.0);
  upper = std::min(upper, 1.0);
}

}  // namespace qv
