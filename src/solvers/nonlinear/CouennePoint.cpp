#include "solvers/nonlinear/CouennePoint.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "instance/NonlinearRows.h"
#include "instance/QVInstance.h"
#include "instance/Traversal.h"
#include "solvers/InstanceTraits.h"
#include "solvers/ResultParts.h"

namespace qv {
namespace {

/// How far a point may miss a bound, relative to the bound, and still meet it.
constexpr double kTolerance = 1e-7;

bool isIntegerType(char type) { return type == 'B' || type == 'I'; }

/// By how much x misses the bounds of the variables and the rows and the integrality of its
/// integers at worst, relative to the bound or to the row's largest linear term.
double violationAt(QVInstance& instance, std::span<const double> x) {
  double worst = 0;
  const auto note = [&](double value, double lower, double upper, double scale) {
    if (value < lower) worst = std::max(worst, (lower - value) / std::max(scale, std::abs(lower)));
    if (value > upper) worst = std::max(worst, (value - upper) / std::max(scale, std::abs(upper)));
  };
  const std::span<const double> lower = instance.getVariableLowerBounds();
  const std::span<const double> upper = instance.getVariableUpperBounds();
  const std::span<const char> types = instance.getVariableTypes();
  for (std::size_t j = 0; j < x.size(); ++j) {
    if (std::isnan(x[j])) return INFINITY;
    note(x[j], lower[j], upper[j], 1);
    if (isIntegerType(types[j])) worst = std::max(worst, std::abs(x[j] - std::round(x[j])));
  }
  const std::span<const double> rows = instance.calculateAllConstraintFunctionValues(x, true);
  const std::span<const double> rowLower = instance.getConstraintLowerBounds();
  const std::span<const double> rowUpper = instance.getConstraintUpperBounds();
  const SparseMatrix* matrix = instance.getLinearConstraintCoefficientsInRowMajor();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (std::isnan(rows[i])) return INFINITY;
    double largestTerm = 1;
    for (int k = matrix ? matrix->starts[i] : 0; matrix && k < matrix->starts[i + 1]; ++k) {
      largestTerm = std::max(largestTerm, std::abs(matrix->values[k] * x[matrix->indexes[k]]));
    }
    note(rows[i], rowLower[i], rowUpper[i], largestTerm);
  }
  return worst;
}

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
  for (std::size_t j = 0; j < x.size(); ++j) x[j] = std::clamp(x[j], lower[j], upper[j]);
  return x;
}

bool meetsProblem(QVInstance& instance, std::span<const double> x) {
  return violationAt(instance, x) <= kTolerance;
}

std::vector<double> polishedPoint(Bonmin::OsiTMINLPInterface& nlp, QVInstance& instance,
                                  std::span<const double> best) {
  std::vector<double> found = clipped(instance, {best.begin(), best.end()});
  const std::optional<std::vector<double>> solved = localSolve(nlp, instance, found, true, true);
  if (!solved) return found;
  std::vector<double> local = clipped(instance, *solved);
  const double foundViolation = violationAt(instance, found);
  if (violationAt(instance, local) > std::max(foundViolation, kTolerance)) return found;
  if (hasObjective(instance) && foundViolation <= kTolerance) {
    const double sign = isMaximization(instance) ? -1 : 1;
    const double foundObjective = sign * objectiveAt(instance, found);
    const double localObjective = sign * objectiveAt(instance, local);
    if (localObjective > foundObjective + kTolerance * std::max(1.0, std::abs(foundObjective))) {
      return found;
    }
  }
  return local;
}

bool meetsCouennesLimits(QVInstance& instance, std::span<const double> x) {
  // Couenne's own least argument; one a little above it is reached by rounding.
  constexpr double kLeastArgument = 1e-49;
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

std::optional<std::vector<double>> localPointFrom(Bonmin::OsiTMINLPInterface& nlp,
                                                  QVInstance& instance,
                                                  std::span<const double> start) {
  return localSolve(nlp, instance, start, false, false);
}

}  // namespace qv
