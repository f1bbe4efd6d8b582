#include "solvers/LinearBackend.h"

#include <CoinError.hpp>
#include <cmath>

#include "common/Numbers.h"

namespace qv {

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
  if (std::abs(bound - nearest) <= 1e-9 + 1e-15 * std::abs(bound)) return nearest;
  return inward(bound);
}

}  // namespace

void LinearProblem::roundBoundsOfIntegerRows() {
  if (integerColumns.empty()) return;
  std::vector<bool> integerColumn(columnCount());
  for (const int column : integerColumns) integerColumn[column] = true;
  std::vector<bool> integerRow(rowCount(), true);
  const bool byColumn = packedMatrix.isColOrdered();
  for (int line = 0; line < packedMatrix.getMajorDim(); ++line) {
    for (CoinBigIndex k = packedMatrix.getVectorFirst(line); k < packedMatrix.getVectorLast(line);
         ++k) {
      const int index = packedMatrix.getIndices()[k];
      const double coefficient = packedMatrix.getElements()[k];
      if (!integerColumn[byColumn ? line : index] || coefficient != std::round(coefficient)) {
        integerRow[byColumn ? index : line] = false;
      }
    }
  }
  const auto up = [](double bound) { return std::ceil(bound); };
  const auto down = [](double bound) { return std::floor(bound); };
  for (int i = 0; i < rowCount(); ++i) {
    if (!integerRow[i]) continue;
    if (rowLower[i] > -QVDBL_MAX) rowLower[i] = wholeBound(rowLower[i], up);
    if (rowUpper[i] < QVDBL_MAX) rowUpper[i] = wholeBound(rowUpper[i], down);
  }
}

void LinearBackend::setHintParam(OsiHintParam /*key*/, bool /*yes*/, OsiHintStrength strength) {
  if (strength == OsiForceDo)
    throw CoinError("OsiForceDo illegal", "setHintParam", "LinearBackend");
}

}  // namespace qv
