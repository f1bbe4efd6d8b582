#include "solvers/nonlinear/KktPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Numbers.h"
#include "instance/QVInstance.h"
#include "solvers/Feasibility.h"
#include "solvers/InstanceTraits.h"

namespace qv {
namespace {

/// Relative to the terms of a rate of change, which carry the rounding errors of the solver, and
/// not to 1: a small cost along a ray is a rate that no multiplier balances.
constexpr double kStationarityTolerance = 1e-6;
/// Relative to the terms of the objective at the point: a KKT point is within the gap of the
/// optimum of its linearization.
constexpr double kGapTolerance = 1e-6;
/// A rate, or a multiplier times its row's largest rate, that counts as 0 whatever the size of
/// the objective: the barrier method's own tolerance, below which it leaves multipliers where no
/// bound holds the point. A cost of 1e-6 along a ray is well above it.
constexpr double kNegligible = 1e-8;
/// What each multiplier may add to the gap whatever the objective's size: a barrier method ends
/// a little inside the bounds that hold the point, so that a cost of 1e-6 is 3e-9 from its
/// optimum.
constexpr double kGapPerMultiplier = 1e-8;

/// The size below which the terms of a rate or the gap do not count. The gradient of a nonlinear
/// function sums terms that the instance does not show (2x - 2 is 0 at 1, where its terms are 2),
/// so there its value cannot be measured against them; a linear function's rates are its
/// coefficients.
double floorOf(QVInstance& instance) { return isNonlinear(instance) ? 1 : 0; }

/// The multiplier m of a bound pair as it adds to the gap: m times the distance to the bound it
/// pushes against. Infinite where that bound does not exist, 0 where m is within `negligible`
/// of 0.
double gapOf(double m, double negligible, double value, double lower, double upper) {
  if (std::abs(m) <= negligible) return 0;
  const double bound = m > 0 ? lower : upper;
  if (!isFiniteBound(bound)) return INFINITY;
  return std::abs(m) * std::abs(value - bound);
}

}  // namespace

bool isKktPoint(QVInstance& instance, VariableBounds bounds, const MultipliedPoint& point,
                double sign) {
  const std::span<const double> x = point.x;
  const std::span<const double> lambda = point.rowMultipliers;
  const int n = instance.getVariableNumber();
  const int m = instance.getConstraintNumber();
  if (sizeOf(x) != n || sizeOf(lambda) != m) return false;
  if (!std::ranges::all_of(lambda, [](double value) { return std::isfinite(value); })) {
    return false;
  }
  if (!std::ranges::all_of(x, [](double value) { return std::isfinite(value); }) ||
      !isFeasible(instance, x)) {
    return false;
  }

  // z = sign grad f + J' lambda, and the size of its terms.
  std::vector<double> z(n, 0);
  std::vector<double> size(n, 0);
  // The size of the objective's terms at x, as far as its gradient tells them, and not less than
  // the gradient, so that a gap at a bound at 0 is measured too.
  double objectiveSize = 0;
  if (hasObjective(instance)) {
    const std::span<const double> gradient =
        instance.calculateObjectiveFunctionGradient(x, -1, true);
    for (int j = 0; j < n; ++j) {
      z[j] = sign * gradient[j];
      size[j] = std::abs(gradient[j]);
      objectiveSize += std::abs(gradient[j]) * (1 + std::abs(x[j]));
    }
    objectiveSize += std::abs(instance.calculateAllObjectiveFunctionValues(x, true)[0]);
  }
  const std::span<const double> rows = instance.calculateAllConstraintFunctionValues(x, true);
  // The largest rate of each row.
  std::vector<double> rowRate(m, 0);
  if (m > 0) {
    const SparseJacobianMatrix& jacobian =
        instance.calculateAllConstraintFunctionGradients(x, {}, {}, true, 1);
    for (int i = 0; i < m; ++i) {
      for (int k = jacobian.starts[i]; k < jacobian.starts[i + 1]; ++k) {
        rowRate[i] = std::max(rowRate[i], std::abs(jacobian.values[k]));
        const double term = jacobian.values[k] * lambda[i];
        z[jacobian.indexes[k]] += term;
        size[jacobian.indexes[k]] += std::abs(term);
      }
    }
  }

  const double floor = floorOf(instance);
  double gap = 0;
  for (int j = 0; j < n; ++j) {
    const double negligible = kStationarityTolerance * (floor + size[j]) + kNegligible;
    gap += gapOf(z[j], negligible, x[j], bounds.lower[j], bounds.upper[j]);
  }
  const std::span<const double> rowLower = instance.getConstraintLowerBounds();
  const std::span<const double> rowUpper = instance.getConstraintUpperBounds();
  // A price is negligible where what it adds to the rates of the variables is.
  double largestRate = 0;
  for (const double rate : size) largestRate = std::max(largestRate, rate);
  for (int i = 0; i < m; ++i) {
    const double negligible =
        rowRate[i] > 0 ? (kStationarityTolerance * (floor + largestRate) + kNegligible) / rowRate[i]
                       : INFINITY;
    // lambda > 0 pushes against the upper bound: the opposite sense of z.
    gap += gapOf(-lambda[i], negligible, rows[i], rowLower[i], rowUpper[i]);
  }
  return gap <= kGapTolerance * (floor + objectiveSize) + kGapPerMultiplier * (1 + n + m);
}

}  // namespace qv
