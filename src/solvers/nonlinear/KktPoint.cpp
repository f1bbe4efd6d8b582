#include "solvers/nonlinear/KktPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Numbers.h"
#include "instance/QVInstance.h"
#include "solvers/InstanceTraits.h"
#include "solvers/nonlinear/CouennePoint.h"

namespace qv {
namespace {

/// Relative to the terms of a rate of change, which carry the rounding errors of the solver.
constexpr double kStationarityTolerance = 1e-6;
/// Relative to the objective: a KKT point is within the gap of the optimum of its linearization.
constexpr double kGapTolerance = 1e-6;

bool isFinite(double bound) { return std::abs(bound) < QVDBL_MAX; }

/// The multiplier m of a bound pair, of which `size` measures the terms, as it adds to the gap:
/// m times the distance to the bound it pushes against. Infinite where that bound does not
/// exist, 0 where m is within the tolerance of 0.
double gapOf(double m, double size, double value, double lower, double upper) {
  if (std::abs(m) <= kStationarityTolerance * (1 + size)) return 0;
  const double bound = m > 0 ? lower : upper;
  if (!isFinite(bound)) return INFINITY;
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
      !meetsProblem(instance, x)) {
    return false;
  }

  // z = sign grad f + J' lambda, and the size of its terms.
  std::vector<double> z(n, 0);
  std::vector<double> size(n, 0);
  double objective = 0;
  if (hasObjective(instance)) {
    const std::span<const double> gradient =
        instance.calculateObjectiveFunctionGradient(x, -1, true);
    for (int j = 0; j < n; ++j) {
      z[j] = sign * gradient[j];
      size[j] = std::abs(gradient[j]);
    }
    objective = instance.calculateAllObjectiveFunctionValues(x, true)[0];
  }
  const std::span<const double> rows = instance.calculateAllConstraintFunctionValues(x, true);
  if (m > 0) {
    const SparseJacobianMatrix& jacobian =
        instance.calculateAllConstraintFunctionGradients(x, {}, {}, true, 1);
    for (int i = 0; i < m; ++i) {
      for (int k = jacobian.starts[i]; k < jacobian.starts[i + 1]; ++k) {
        const double term = jacobian.values[k] * lambda[i];
        z[jacobian.indexes[k]] += term;
        size[jacobian.indexes[k]] += std::abs(term);
      }
    }
  }

  double gap = 0;
  for (int j = 0; j < n; ++j) gap += gapOf(z[j], size[j], x[j], bounds.lower[j], bounds.upper[j]);
  const std::span<const double> rowLower = instance.getConstraintLowerBounds();
  const std::span<const double> rowUpper = instance.getConstraintUpperBounds();
  // A price is measured in units of the objective.
  double largestRate = 0;
  for (const double rate : size) largestRate = std::max(largestRate, rate);
  for (int i = 0; i < m; ++i) {
    // lambda > 0 pushes against the upper bound: the opposite sense of z.
    gap += gapOf(-lambda[i], largestRate, rows[i], rowLower[i], rowUpper[i]);
  }
  return gap <= kGapTolerance * (1 + std::abs(objective));
}

}  // namespace qv
