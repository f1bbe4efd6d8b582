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

/// Throws ErrorClass for a bound of a variable or constraint that is NaN: the libraries read it
/// each in its own way, and some call the problem solved.
inline void refuseUndefinedBounds(QVInstance& instance) {
  const auto refuse = [](std::span<const double> lower, std::span<const double> upper,
                         const char* kind) {
    for (std::size_t k = 0; k < lower.size(); ++k) {
      if (QVIsnan(lower[k]) || QVIsnan(upper[k])) {
        throw ErrorClass(std::string(kind) + " " + std::to_string(k) +
                         " has a bound that is not a number");
      }
    }
  };
  refuse(instance.getVariableLowerBounds(), instance.getVariableUpperBounds(), "variable");
  refuse(instance.getConstraintLowerBounds(), instance.getConstraintUpperBounds(), "constraint");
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
