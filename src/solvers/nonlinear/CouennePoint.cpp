#include "solvers/nonlinear/CouennePoint.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "instance/NonlinearRows.h"
#include "instance/QVInstance.h"
#include "instance/Traversal.h"
#include "solvers/Feasibility.h"
#include "solvers/InstanceTraits.h"
#include "solvers/ResultParts.h"

namespace qv {
namespace {

bool isIntegerType(char type) { return type == 'B' || type == 'I'; }

/// The point of the local solver from x: with the integer variables fixed at their values, and
/// only where it proves it optimal when `optimalOnly`.
std::optional<std::vector<double>> localSolve(Bonmin::OsiTMINLPInterface& nlp, QVInstance& instance,
                                              std::span<const double> x, bool fixIntegers,
                                              bool optimalOnly) {
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < static_cast<int>(x.size()); ++j) {
    double lower = instance.getVariableLowerBounds()[j];
    double upper = instance.getVariableUpperBounds()[j];
    if (isIntegerType(types[j])) {
      tightenToIntegers(types[j], lower, upper);
      if (fixIntegers) lower = upper = std::round(x[j]);
    }
    nlp.setColLower(j, lower);
    nlp.setColUpper(j, upper);
  }
  nlp.setColSolution(x.data());
  try {
    nlp.initialSolve();
  } catch (Bonmin::TNLPSolver::UnsolvedError* error) {
    delete error;
    return std::nullopt;
  } catch (const CoinError&) {
    return std::nullopt;
  }
  if (optimalOnly && !nlp.isProvenOptimal()) return std::nullopt;
  const double* solution = nlp.getColSolution();
  return std::vector<double>(solution, solution + x.size());
}

}  // namespace

std::vector<double> clipped(QVInstance& instance, std::vector<double> x) {
  const std::span<const double> lower = instance.getVariableLowerBounds();
  const std::span<const double> upper = instance.getVariableUpperBounds();
  // Not std::clamp, which crossed bounds break: no value meets those.
  for (std::size_t j = 0; j < x.size(); ++j) x[j] = std::max(lower[j], std::min(x[j], upper[j]));
  return x;
}

std::vector<double> polishedPoint(Bonmin::OsiTMINLPInterface& nlp, QVInstance& instance,
                                  std::span<const double> best) {
  std::vector<double> found = clipped(instance, {best.begin(), best.end()});
  const std::optional<std::vector<double>> solved = localSolve(nlp, instance, found, true, true);
  if (!solved) return found;
  std::vector<double> local = clipped(instance, *solved);
  const double foundViolation = violationOf(instance, found);
  if (violationOf(instance, local) > std::max(foundViolation, 1.0)) return found;
  if (hasObjective(instance) && foundViolation <= 1) {
    const double sign = isMaximization(instance) ? -1 : 1;
    const double foundObjective = sign * objectiveAt(instance, found);
    const double localObjective = sign * objectiveAt(instance, local);
    if (localObjective >
        foundObjective + kFeasibilityTolerance * std::max(1.0, std::abs(foundObjective))) {
      return found;
    }
  }
  return local;
}

bool meetsCouennesLimits(QVInstance& instance, std::span<const double> x) {
  // Couenne cuts the argument of ln off at 1e-50, and its relaxation of ln is one only where the
  // argument's lower bound lies above its tolerance of 1e-7: from [0, 3] it proved ln x + ... least
  // at x = 1.1e-16, where it falls without bound.
  constexpr double kLeastArgument = 1e-7;
  // Couenne takes bounds beyond 1e50 as infinite and tightens those of its auxiliary variables
  // far short of that; a value this large is none whose bounds it keeps.
  constexpr double kLargestValue = 1e30;
  bool meets = false;
  for (const NonlinearRow& row : instance.getNonlinearRows().rows()) {
    for (const QVExpressionTree& tree : row.expressions) {
      tree.root->calculateFunction(x);
      // The children of a variable play no part in its value, and hold none.
      traverse(*tree.root, [&](QVnLNode& node, unsigned done) -> QVnLNode* {
        if (done == 0) {
          if (std::abs(node.computedValue) >= kLargestValue) meets = true;
          if (node.nodeCode == NodeCode::ln && node.child(0).computedValue <= kLeastArgument) {
            meets = true;
          }
        }
        return asVariable(node) ? nullptr : node.childOrEnd(done);
      });
    }
  }
  return meets;
}

std::optional<std::vector<double>> localOptimumWithIntegersFixed(Bonmin::OsiTMINLPInterface& nlp,
                                                                 QVInstance& instance,
                                                                 std::span<const double> x) {
  return localSolve(nlp, instance, x, true, true);
}

std::optional<std::vector<double>> localPointFrom(Bonmin::OsiTMINLPInterface& nlp,
                                                  QVInstance& instance,
                                                  std::span<const double> start) {
  return localSolve(nlp, instance, start, false, false);
}

}  // namespace qv
