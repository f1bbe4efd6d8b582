#include "solvers/linear/VerdictCheck.h"

#include <algorithm>
#include <cmath>

#include "common/Model.h"
#include "solvers/Feasibility.h"
#include "solvers/linear/ClpReading.h"

namespace qv {
namespace {

/// The libraries' usual tolerance of prices, here relative to the size of the terms it measures.
constexpr double kDualTolerance = 1e-6;

/// Whether d is a direction in which every point of the continuous relaxation stays in it, as it
/// keeps the finite bounds of the columns and rows, and the objective improves.
bool isImprovingRay(const LinearProblem& problem, std::span<const double> d) {
  double longest = 0;
  for (const double step : d) longest = std::max(longest, std::abs(step));
  if (!(longest > 0) || !std::isfinite(longest)) return false;
  // Measured in steps of which the longest is 1.
  std::vector<double> step(d.begin(), d.end());
  for (double& value : step) value /= longest;
  constexpr double kRayTolerance = 1e-9;
  for (int j = 0; j < problem.columnCount(); ++j) {
    if (LinearProblem::isBound(problem.columnLower[j]) && step[j] < -kRayTolerance) return false;
    if (LinearProblem::isBound(problem.columnUpper[j]) && step[j] > kRayTolerance) return false;
  }
  std::vector<double> change(problem.rowCount());
  std::vector<double> terms(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    change[row] += coefficient * step[column];
    terms[row] += std::abs(coefficient * step[column]);
  });
  for (int i = 0; i < problem.rowCount(); ++i) {
    const double tolerance = kRayTolerance * (1 + terms[i]);
    if (LinearProblem::isBound(problem.rowLower[i]) && change[i] < -tolerance) return false;
    if (LinearProblem::isBound(problem.rowUpper[i]) && change[i] > tolerance) return false;
  }
  double gain = 0;
  double size = 0;
  for (int j = 0; j < problem.columnCount(); ++j) {
    gain += problem.sense * problem.objective[j] * step[j];
    size += std::abs(problem.objective[j] * step[j]);
  }
  return gain < -kDualTolerance * std::max(1.0, size);
}

/// Whether the continuous relaxation of a problem has an improving ray, as Clp's primal simplex
/// without presolve finds it and this check confirms it. Only a column without a bound on one side
/// can make one, so a problem whose columns are all boxed takes no solve.
bool hasImprovingRay(const LinearProblem& problem) {
  bool open = false;
  for (int j = 0; j < problem.columnCount(); ++j) {
    open = open || !LinearProblem::isBound(problem.columnLower[j]) ||
           !LinearProblem::isBound(problem.columnUpper[j]);
  }
  if (!open) return false;
  OsiClpSolverInterface relaxation;
  relaxation.messageHandler()->setLogLevel(0);
  relaxation.loadProblem(problem.packedMatrix, problem.columnLower.data(),
                         problem.columnUpper.data(), problem.objective.data(),
                         problem.rowLower.data(), problem.rowUpper.data());
  relaxation.setObjSense(problem.sense);
  useConservativeSettings(relaxation);
  relaxation.initialSolve();
  if (!relaxation.isProvenDualInfeasible()) return false;
  const std::vector<double*> rays = relaxation.getPrimalRays(1);
  bool found = false;
  for (double* ray : rays) {
    if (ray && !found) found = isImprovingRay(problem, {ray, ray + problem.columnCount()});
    delete[] ray;
  }
  return found;
}

}  // namespace

bool areDualFeasible(const LinearProblem& problem, const LinearSolution& solution) {
  const std::span<const double> x = solution.values;
  const std::span<const double> prices = solution.rowPrices;
  // The size of the terms of each reduced cost, and each row's largest coefficient.
  std::vector<double> pricedTerms(problem.columnCount());
  std::vector<double> largest(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    pricedTerms[column] += std::abs(coefficient * prices[row]);
    largest[row] = std::max(largest[row], std::abs(coefficient));
  });
  double largestCost = 0;
  for (const double cost : problem.objective) largestCost = std::max(largestCost, std::abs(cost));

  // In the sense of a minimization, a rate may be negative only where the value is at its upper
  // bound, and positive only where it is at its lower bound.
  const auto fits = [&](double rate, double value, double lower, double upper, double scale,
                        double tolerance) {
    const double minimizing = problem.sense * rate;
    if (!isAtBound(value, lower, scale) && minimizing > tolerance) return false;
    return isAtBound(value, upper, scale) || minimizing >= -tolerance;
  };
  for (int j = 0; j < problem.columnCount(); ++j) {
    const double tolerance = kDualTolerance * (1 + std::abs(problem.objective[j]) + pricedTerms[j]);
    if (!fits(solution.reducedCosts[j], x[j], problem.columnLower[j], problem.columnUpper[j], 1,
              tolerance)) {
      return false;
    }
  }
  const std::vector<double> activity = problem.activities(x);
  for (int i = 0; i < problem.rowCount(); ++i) {
    if (!fits(prices[i], activity[i], problem.rowLower[i], problem.rowUpper[i], largest[i],
              kDualTolerance * (1 + largestCost))) {
      return false;
    }
  }
  return true;
}

std::optional<SolutionStatus> unprovedStatus(const LinearProblem& problem,
                                             const LinearSolution& solution) {
  const bool meets = isFeasible(problem, solution.values);
  if (solution.status.is(Verdict::optimal)) {
    if (!meets) return kOptimumNotProved;
    const bool continuous = problem.integerColumns.empty();
    if (continuous && solution.hasDuals) {
      if (!areDualFeasible(problem, solution)) return kDualsNotProved;
      return std::nullopt;
    }
    // Without prices (an integer program, or a library that gives none), a point that meets the
    // problem and a ray of its relaxation prove it unbounded, with rational data also where it
    // has integers.
    if (hasImprovingRay(problem)) return LinearSolution::kUnbounded;
    return std::nullopt;
  }
  if (solution.status.is(Verdict::unbounded) && !meets) return kUnboundedNotProved;
  if (solution.status.is(Verdict::infeasible) && meets) return kInfeasibleContradicted;
  if (solution.status.is(Verdict::feasible) && !meets) {
    return SolutionStatus{Verdict::other, solution.status.description};
  }
  return std::nullopt;
}

}  // namespace qv
