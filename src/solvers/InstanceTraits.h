#pragma once

#include <algorithm>
#include <cmath>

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

/// Whether some variable or row has a finite bound.
inline bool hasFiniteBound(QVInstance& instance) {
  return std::ranges::any_of(instance.getVariableLowerBounds(), isFiniteBound) ||
         std::ranges::any_of(instance.getVariableUpperBounds(), isFiniteBound) ||
         std::ranges::any_of(instance.getConstraintLowerBounds(), isFiniteBound) ||
         std::ranges::any_of(instance.getConstraintUpperBounds(), isFiniteBound);
}

/// Throws ErrorClass for a NaN among the bounds, the constants and the linear coefficients of the
/// first objective: the libraries read it each in its own way, and some call the problem solved.
void refuseUndefinedNumbers(QVInstance& instance);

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
