/*
 * Tries to improve the point a search ended at by one local solve, then decides which of the two
 * points to hand back. localOptimumFrom makes the candidate, violationAt measures both points by
 * the same rule, and polishedPoint compares them, feasibility before objective. The bounds and
 * start written into nlp are not put back, so it keeps the integers fixed afterwards.
 */
#include "solvers/CouennePoint.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "instance/QVInstance.h"
#include "solvers/InstanceTraits.h"
#include "solvers/ResultParts.h"

namespace qv {
namespace {

/// How far a point may miss a bound, relative to the bound, and still meet it.
constexpr double kTolerance = 1e-7;

/// By how much x misses the bounds of the variables and the rows at worst, relative to the bound.
double violationAt(QVInstance& instance, std::span<const double> x) {
  double worst = 0;
  const auto note = [&](double value, double lower, double upper) {
    // The divisor is at least 1, so small bounds are measured absolutely: 999 against a lower
    // bound of 1000 misses by 0.001, and -0.5 against 0 misses by 0.5.
    if (value < lower) worst = std::max(worst, (lower - value) / std::max(1.0, std::abs(lower)));
    if (value > upper) worst = std::max(worst, (value - upper) / std::max(1.0, std::abs(upper)));
  };
  const std::span<const double> lower = instance.getVariableLowerBounds();
  const std::span<const double> upper = instance.getVariableUpperBounds();
  for (std::size_t j = 0; j < x.size(); ++j) note(x[j], lower[j], upper[j]);
  const std::span<const double> rows = instance.calculateAllConstraintFunctionValues(x, true);
  const std::span<const double> rowLower = instance.getConstraintLowerBounds();
  const std::span<const double> rowUpper = instance.getConstraintUpperBounds();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // NaN fails both comparisons in note and would count as no miss at all.
    if (std::isnan(rows[i])) return INFINITY;
    note(rows[i], rowLower[i], rowUpper[i]);
  }
  return worst;
}

/// The optimum of the local solver from x, with the integer variables fixed at their values.
std::optional<std::vector<double>> localOptimumFrom(Bonmin::OsiTMINLPInterface& nlp,
                                                    QVInstance& instance,
                                                    std::span<const double> x) {
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < static_cast<int>(x.size()); ++j) {
    double lower = instance.getVariableLowerBounds()[j];
    double upper = instance.getVariableUpperBounds()[j];
    // Equal bounds fix the variable, and rounding removes the search's integrality slack:
    // 2.9999999 gives 3 and 3.
    if (types[j] == 'B' || types[j] == 'I') lower = upper = std::round(x[j]);
    nlp.setColLower(j, lower);
    nlp.setColUpper(j, upper);
  }
  nlp.setColSolution(x.data());
  try {
    nlp.initialSolve();
  } catch (Bonmin::TNLPSolver::UnsolvedError* error) {
    // Bonmin throws this error by pointer, so the handler has to free it.
    delete error;
    return std::nullopt;
  } catch (const CoinError&) {
    return std::nullopt;
  }
  if (!nlp.isProvenOptimal()) return std::nullopt;
  const double* solution = nlp.getColSolution();
  return std::vector<double>(solution, solution + x.size());
}

}  // namespace

std::vector<double> polishedPoint(Bonmin::OsiTMINLPInterface& nlp, QVInstance& instance,
                                  std::span<const double> best) {
  std::vector<double> found(best.begin(), best.end());
  const std::optional<std::vector<double>> local = localOptimumFrom(nlp, instance, best);
  if (!local) return found;
  const double bestViolation = violationAt(instance, best);
  // With best missing by 1e-5, a candidate missing by 5e-6 goes on and one missing by 2e-5 is
  // dropped.
  if (violationAt(instance, *local) > std::max(bestViolation, kTolerance)) return found;
  if (hasObjective(instance) && bestViolation <= kTolerance) {
    const double sign = isMaximization(instance) ? -1 : 1;
    const double bestObjective = sign * objectiveAt(instance, best);
    const double localObjective = sign * objectiveAt(instance, *local);
    // The sign makes smaller better in both directions: maximizing, 199.9 against 200 becomes
    // -199.9 > -200 + 0.00002, so best stays.
    if (localObjective > bestObjective + kTolerance * std::max(1.0, std::abs(bestObjective))) {
      return found;
    }
  }
  return *local;
}

}  // namespace qv
