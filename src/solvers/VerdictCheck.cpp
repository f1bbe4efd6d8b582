#include "solvers/VerdictCheck.h"

#include <algorithm>
#include <cmath>

#include "common/Model.h"

namespace qv {
namespace {

/// The libraries' usual tolerances, here relative to the size of the terms they measure.
constexpr double kPrimalTolerance = 1e-6;
constexpr double kDualTolerance = 1e-6;

/// Whether a value within `scale` times the tolerance of a finite bound is at it.
bool isAt(double value, double bound, double scale) {
  return LinearProblem::isBound(bound) && std::abs(value - bound) <= kPrimalTolerance * scale;
}

}  // namespace

bool areDualFeasible(const LinearProblem& problem, const LinearSolution& solution) {
  const std::span<const double> x = solution.values;
  const std::span<const double> prices = solution.rowPrices;
  // The size of the terms of each reduced cost and each row activity.
  std::vector<double> pricedTerms(problem.columnCount());
  std::vector<double> rowTerms(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    pricedTerms[column] += std::abs(coefficient * prices[row]);
    rowTerms[row] += std::abs(coefficient * x[column]);
  });
  double largestCost = 0;
  for (const double cost : problem.objective) largestCost = std::max(largestCost, std::abs(cost));

  // In the sense of a minimization, a rate may be negative only where the value is at its upper
  // bound, and positive only where it is at its lower bound.
  const auto fits = [&](double rate, double value, double lower, double upper, double scale,
                        double tolerance) {
    const double minimizing = problem.sense * rate;
    if (!isAt(value, lower, scale) && minimizing > tolerance) return false;
    return isAt(value, upper, scale) || minimizing >= -tolerance;
  };
  for (int j = 0; j < problem.columnCount(); ++j) {
    const double tolerance = kDualTolerance * (1 + std::abs(problem.objective[j]) + pricedTerms[j]);
    if (!fits(solution.reducedCosts[j], x[j], problem.columnLower[j], problem.columnUpper[j],
              1 + std::abs(x[j]), tolerance)) {
      return false;
    }
  }
  const std::vector<double> activity = problem.activities(x);
  for (int i = 0; i < problem.rowCount(); ++i) {
    if (!fits(prices[i], activity[i], problem.rowLower[i], problem.rowUpper[i], 1 + rowTerms[i],
              kDualTolerance * (1 + largestCost))) {
      return false;
    }
  }
  return true;
}

std::optional<SolutionStatus> unprovedStatus(const LinearProblem& problem,
                                             const LinearSolution& solution) {
  const bool meets = problem.isFeasible(solution.values);
  if (solution.status == LinearSolution::kOptimal) {
    if (!meets) return kOptimumNotProved;
    const bool continuous = problem.integerColumns.empty();
    if (continuous && solution.hasDuals && !areDualFeasible(problem, solution)) {
      return kDualsNotProved;
    }
    return std::nullopt;
  }
  if (solution.status == LinearSolution::kUnbounded && !meets) return kUnboundedNotProved;
  if (solution.status.type == "infeasible" && meets) return kInfeasibleContradicted;
  if (solution.status.type == "feasible" && !meets) {
    return SolutionStatus{"other", solution.status.description};
  }
  return std::nullopt;
}

}  // namespace qv
