/*
 * Prepares a linear problem for libraries that mishandle certain inputs, and corrects the outcome
 * afterwards. Rounding the bounds of integer rows and fixing runaway columns change the problem in
 * place, so they have to come before a library loads it. The flag that the fixing leaves tells
 * whether a feasible outcome really means an unbounded problem, which callUnboundedIfFeasible then
 * writes into the solution.
 */
#include "solvers/LinearBackend.h"

#include <CoinError.hpp>
#include <algorithm>
#include <cmath>

#include "common/Numbers.h"

namespace qv {

// Needs a price for every row. A column of cost 5 with coefficients 1 and 2 in rows priced 1 and
// 1.5 gets 5 - 4 = 1.
std::vector<double> LinearProblem::reducedCosts(std::span<const double> rowPrices) const {
  std::vector<double> costs(objective.size());
  packedMatrix.transposeTimes(rowPrices.data(), costs.data());
  for (std::size_t j = 0; j < costs.size(); ++j) costs[j] = objective[j] - costs[j];
  return costs;
}

namespace {

/// A bound moved inward to a whole number; one within rounding error of a whole number becomes it.
double wholeBound(double bound, double (*inward)(double)) {
  const double nearest = std::round(bound);
  // Without this a lower bound of 3.0000000001 would go up to 4 and cut off the points at 3; a
  // lower bound of 2.3 still becomes 3.
  if (std::abs(bound - nearest) <= 1e-9 + 1e-15 * std::abs(bound)) return nearest;
  return inward(bound);
}

/// Calls visit(row, column, coefficient) for each entry of a matrix in either major.
template <class Visit>
void forEachEntry(const CoinPackedMatrix& matrix, Visit visit) {
  const bool byColumn = matrix.isColOrdered();
  for (int line = 0; line < matrix.getMajorDim(); ++line) {
    for (CoinBigIndex k = matrix.getVectorFirst(line); k < matrix.getVectorLast(line); ++k) {
      const int index = matrix.getIndices()[k];
      const double coefficient = matrix.getElements()[k];
      if (byColumn) {
        visit(index, line, coefficient);
      } else {
        visit(line, index, coefficient);
      }
    }
  }
}

}  // namespace

void LinearProblem::roundBoundsOfIntegerRows() {
  if (integerColumns.empty()) return;
  std::vector<bool> integerColumn(columnCount());
  for (const int column : integerColumns) integerColumn[column] = true;
  // One fractional coefficient or continuous column rules a row out. A row without entries stays
  // in, its activity of 0 being whole.
  std::vector<bool> integerRow(rowCount(), true);
  forEachEntry(packedMatrix, [&](int row, int column, double coefficient) {
    if (!integerColumn[column] || coefficient != std::round(coefficient)) integerRow[row] = false;
  });
  const auto up = [](double bound) { return std::ceil(bound); };
  const auto down = [](double bound) { return std::floor(bound); };
  for (int i = 0; i < rowCount(); ++i) {
    if (!integerRow[i]) continue;
    if (rowLower[i] > -QVDBL_MAX) rowLower[i] = wholeBound(rowLower[i], up);
    if (rowUpper[i] < QVDBL_MAX) rowUpper[i] = wholeBound(rowUpper[i], down);
  }
}

void LinearProblem::fixRunawayColumns() {
  std::vector<bool> constrained(columnCount());
  forEachEntry(packedMatrix, [&](int row, int column, double /*coefficient*/) {
    if (rowLower[row] > -QVDBL_MAX || rowUpper[row] < QVDBL_MAX) constrained[column] = true;
  });
  // A second call would clear the flag, since the columns fixed by the first no longer have an
  // infinite bound to be pulled to.
  unboundedWhereFeasible = false;
  for (int j = 0; j < columnCount(); ++j) {
    // Negative where a larger value improves the objective: a coefficient of 3 under maximization
    // gives -3, so the upper bound decides.
    const double cost = sense * objective[j];
    const bool pulledAway =
        cost < 0 ? columnUpper[j] >= QVDBL_MAX : cost > 0 && columnLower[j] <= -QVDBL_MAX;
    // Then the other bound is not crossed. One that is itself infinite leaves no value to fix at.
    const double value = std::min(std::max(0.0, columnLower[j]), columnUpper[j]);
    // Bounds of 2 and infinity fix the column at 2, bounds of minus infinity and -4 at -4.
    if (constrained[j] || !pulledAway || std::abs(value) >= QVDBL_MAX) continue;
    columnLower[j] = columnUpper[j] = value;
    unboundedWhereFeasible = true;
  }
}

void LinearSolution::callUnboundedIfFeasible() {
  // Other outcomes stay as they are: an infeasible rest leaves the whole problem infeasible.
  if (status != kOptimal && status.type != "feasible") return;
  status = kUnbounded;
  columnBasis.clear();
  rowBasis.clear();
}

void LinearBackend::setHintParam(OsiHintParam /*key*/, bool /*yes*/, OsiHintStrength strength) {
  if (strength == OsiForceDo)
    throw CoinError("OsiForceDo illegal", "setHintParam", "LinearBackend");
}

}  // namespace qv
