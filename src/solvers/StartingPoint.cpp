/*
 * Computes a start within the bounds, then overwrites it with the initial values that the options
 * give.
 */
#include "solvers/StartingPoint.h"

#include <algorithm>

#include "common/ErrorClass.h"
#include "instance/QVInstance.h"
#include "option/QVOption.h"

namespace qv {

void fillStartingPoint(QVInstance& instance, const QVOption* options, double preferred,
                       std::span<double> x) {
  const std::span<const double> lower = instance.getVariableLowerBounds();
  const std::span<const double> upper = instance.getVariableUpperBounds();
  for (std::size_t j = 0; j < x.size(); ++j) {
    // Bounds 2 and 5 turn a preferred 0 into 2 and a 9 into 5; if they cross, the lower one wins.
    x[j] = std::max(lower[j], std::min(preferred, upper[j]));
  }

  if (!options || options->getNumberOfInitVarValues() <= 0) return;
  for (const InitVarValue& initial : options->getInitVarValuesSparse()) {
    if (!hasIndex(x, initial.idx)) {
      throw ErrorClass("Illegal index value in variable initialization");
    }
    // Both comparisons are false for NaN, so an entry without a value passes and keeps the number
    // set above.
    if (initial.value < lower[initial.idx] || initial.value > upper[initial.idx]) {
      throw ErrorClass("Initial value outside of bounds");
    }
    // An entry without a value holds NaN.
    if (!QVIsnan(initial.value)) x[initial.idx] = initial.value;
  }
}

}  // namespace qv
