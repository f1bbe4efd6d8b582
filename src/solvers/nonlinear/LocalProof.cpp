#include "solvers/nonlinear/LocalProof.h"

#include <cmath>

#include "instance/QVInstance.h"
#include "solvers/InstanceTraits.h"
#include "solvers/ResultParts.h"
#include "solvers/nonlinear/BonminProblem.h"
#include "solvers/nonlinear/CouennePoint.h"
#include "solvers/nonlinear/KktPoint.h"

namespace qv {

std::optional<std::vector<double>> provenLocalOptimum(Bonmin::OsiTMINLPInterface& nlp,
                                                      const BonminProblem& problem,
                                                      std::span<const double> x) {
  QVInstance& instance = problem.instance;
  const int n = instance.getVariableNumber();
  const int m = instance.getConstraintNumber();
  if (static_cast<int>(x.size()) != n) return std::nullopt;
  std::vector<double> lower(instance.getVariableLowerBounds().begin(),
                            instance.getVariableLowerBounds().end());
  std::vector<double> upper(instance.getVariableUpperBounds().begin(),
                            instance.getVariableUpperBounds().end());
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < n; ++j) {
    if (types[j] != 'C') lower[j] = upper[j] = std::round(x[j]);
  }
  std::optional<std::vector<double>> solved = localOptimumWithIntegersFixed(nlp, instance, x);
  if (!solved) return std::nullopt;
  // Bonmin keeps the multipliers of the lower bounds, the upper bounds and the rows in one array;
  // its getRowPrice gives the first.
  const double* multipliers = nlp.problem()->duals_sol();
  if (!multipliers) return std::nullopt;
  std::vector<double> prices(multipliers + 2 * n, multipliers + 2 * n + m);
  problem.restoreRowMultipliers(prices);
  // Bonmin hands Ipopt the objective in the sense of a minimization.
  const double sign = isMaximization(instance) ? -1 : 1;
  if (!isKktPoint(instance, {lower, upper}, {*solved, prices}, sign)) return std::nullopt;
  if (hasObjective(instance)) {
    const double found = sign * objectiveAt(instance, x);
    const double proved = sign * objectiveAt(instance, *solved);
    if (proved > found + 1e-7 * (1 + std::abs(found))) return std::nullopt;
  }
  return solved;
}

}  // namespace qv
