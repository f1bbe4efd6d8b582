/*
 * Measures how far a point misses a problem's column bounds, whole numbers and row bounds, as a
 * multiple of the tolerance, so that 1 divides feasible from infeasible. Both forms of violationOf
 * judge the columns first and return at once when these miss by more than 1; the result then says
 * nothing about the rows. Otherwise they gather a Row for each constraint, its activity and
 * largest coefficient, and return the worst miss found anywhere. isWithin and isAtBound apply the
 * same allowance to a single value.
 */
#include "solvers/Feasibility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/Model.h"
#include "common/Numbers.h"
#include "instance/NonlinearRows.h"
#include "instance/QVInstance.h"
#include "solvers/InstanceTraits.h"
#include "solvers/linear/LinearBackend.h"

namespace qv {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

/// How far a value may miss a bound.
double allowedMiss(double bound, double dataScale) {
  // A bound of 500 with a data scale of 20 may be missed by 0.0005, a bound of 0 with the same
  // scale by 0.00002.
  return kFeasibilityTolerance * std::max({1.0, std::abs(bound), dataScale});
}

/// How far value misses [lower, upper], in units of what the tolerance allows at each bound.
double missOf(double value, double lower, double upper, double dataScale) {
  // NaN has to be caught here: it fails both comparisons below and would come out as a miss of 0.
  if (!isFiniteBound(value)) return kNever;
  const auto allowed = [&](double bound) { return allowedMiss(bound, dataScale); };
  double miss = 0;
  // With a lower bound of 10 and a scale of 1 the allowance is 0.00001, so a value of 9.99998
  // gives a miss of 2.
  if (isFiniteBound(lower) && value < lower) miss = (lower - value) / allowed(lower);
  if (isFiniteBound(upper) && value > upper)
    miss = std::max(miss, (value - upper) / allowed(upper));
  return miss;
}

/// The measures of one row: its activity, summed in extended precision, and its largest
/// coefficient.
struct Row {
  long double activity = 0;
  // Stays 0 for a row without linear coefficients; the allowance then rests on 1 and the bound
  // alone.
  double largest = 0;
};

/// The worst miss of the columns' bounds and the integers. Infinite for a point of another size.
double columnViolation(std::span<const double> x, std::span<const double> lower,
                       std::span<const double> upper, std::span<const int> integers) {
  // The infinite result also makes the callers return before they index x by the matrix's columns.
  if (x.size() != lower.size()) return kNever;
  double worst = 0;
  for (std::size_t j = 0; j < x.size(); ++j)
    worst = std::max(worst, missOf(x[j], lower[j], upper[j], 1));
  for (const int j : integers) {
    // The distance is not scaled by the value: 2.999998 lies 0.000002 from 3 and gives a miss of
    // 2, and so does 1000.000002.
    worst = std::max(worst, std::abs(x[j] - std::round(x[j])) / kFeasibilityTolerance);
  }
  return worst;
}

double rowViolation(std::span<const Row> rows, std::span<const double> lower,
                    std::span<const double> upper) {
  double worst = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto activity = static_cast<double>(rows[i].activity);
    worst = std::max(worst, missOf(activity, lower[i], upper[i], rows[i].largest));
  }
  return worst;
}

}  // namespace

bool isWithin(double value, double lower, double upper, double dataScale) {
  return missOf(value, lower, upper, dataScale) <= 1;
}

bool isAtBound(double value, double bound, double dataScale) {
  return isFiniteBound(bound) && std::abs(value - bound) <= allowedMiss(bound, dataScale);
}

double violationOf(const LinearProblem& problem, std::span<const double> x) {
  double worst =
      columnViolation(x, problem.columnLower, problem.columnUpper, problem.integerColumns);
  if (worst > 1) return worst;
  std::vector<Row> rows(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    rows[row].activity += static_cast<long double>(coefficient) * x[column];
    rows[row].largest = std::max(rows[row].largest, std::abs(coefficient));
  });
  return std::max(worst, rowViolation(rows, problem.rowLower, problem.rowUpper));
}

double violationOf(QVInstance& instance, std::span<const double> x) {
  const int columns = instance.getVariableNumber();
  if (static_cast<int>(x.size()) != columns) return kNever;
  // Copies, because the loop below narrows them and the instance must keep its own bounds.
  std::vector<double> lower(instance.getVariableLowerBounds().begin(),
                            instance.getVariableLowerBounds().end());
  std::vector<double> upper(instance.getVariableUpperBounds().begin(),
                            instance.getVariableUpperBounds().end());
  std::vector<int> integers;
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < columns; ++j) {
    if (types[j] != 'I' && types[j] != 'B') continue;
    integers.push_back(j);
    // An 'I' column with bounds [0.5, 3.7] is judged against [1, 3], a 'B' column with [0, 5]
    // against [0, 1].
    tightenToIntegers(types[j], lower[j], upper[j]);
  }
  double worst = columnViolation(x, lower, upper, integers);
  if (worst > 1) return worst;

  const int rowCount = instance.getConstraintNumber();
  std::vector<Row> rows(rowCount);
  const std::span<const double> constants = instance.getConstraintConstants();
  for (int i = 0; i < rowCount && i < static_cast<int>(constants.size()); ++i) {
    // The constant counts towards the activity, which is compared with the row's bounds as they
    // stand.
    rows[i].activity = constants[i];
  }
  if (const SparseMatrix* matrix = instance.getLinearConstraintCoefficientsInRowMajor()) {
    for (int i = 0; i < rowCount; ++i) {
      for (int k = matrix->starts[i]; k < matrix->starts[i + 1]; ++k) {
        const double coefficient = matrix->values[k];
        rows[i].activity += static_cast<long double>(coefficient) * x[matrix->indexes[k]];
        rows[i].largest = std::max(rows[i].largest, std::abs(coefficient));
      }
    }
  }
  const std::span<const NonlinearRow> nonlinear = instance.getNonlinearRows().rows();
  const bool anyNonlinear =
      std::ranges::any_of(nonlinear, [](const NonlinearRow& row) { return row.idx >= 0; });
  // Rows with a negative index belong to no constraint, so an instance that has only such rows is
  // spared the evaluation.
  if (anyNonlinear) {
    const std::span<const double> values = instance.calculateAllConstraintFunctionValues(x, true);
    for (const NonlinearRow& row : nonlinear) {
      if (row.idx < 0 || row.idx >= rowCount) continue;
      if (std::isnan(values[row.idx])) return kNever;
      // Replaces the sum instead of adding to it: the evaluated value already holds the linear
      // part and the constant. The largest linear coefficient found above still sets the row's
      // allowance.
      rows[row.idx].activity = values[row.idx];
    }
  }
  return std::max(worst, rowViolation(rows, instance.getConstraintLowerBounds(),
                                      instance.getConstraintUpperBounds()));
}

bool isFeasible(const LinearProblem& problem, std::span<const double> x) {
  return violationOf(problem, x) <= 1;
}

bool isFeasible(QVInstance& instance, std::span<const double> x) {
  return violationOf(instance, x) <= 1;
}

}  // namespace qv
