/*
 * Converts an instance into the plain linear problem that the solver backends load, and does the
 * arithmetic and status changes that their outcomes share. A LinearProblem is built once by
 * linearProblemOf; backends keep a reference to it and fill a LinearSolution, whose states
 * basisFromOsi can translate. Later steps may then derive reduced costs and row activities from
 * that solution, or downgrade its status, which drops the basis.
 */
#include "solvers/linear/LinearBackend.h"

#include <CoinError.hpp>
#include <algorithm>
#include <limits>

#include "common/BasisStatus.h"
#include "common/ErrorClass.h"
#include "common/Model.h"
#include "solvers/Feasibility.h"
#include "solvers/InstanceTraits.h"

namespace qv {

// Computes c - yA. A column of cost 5 with entries 1 and 2 in rows priced 1 and 1.5 gets 5 - 4 =
// 1. Only a pointer reaches the matrix, so rowPrices must hold a price for every row.
std::vector<double> LinearProblem::reducedCosts(std::span<const double> rowPrices) const {
  std::vector<double> costs(objective.size());
  packedMatrix.transposeTimes(rowPrices.data(), costs.data());
  for (std::size_t j = 0; j < costs.size(); ++j) costs[j] = objective[j] - costs[j];
  return costs;
}

std::vector<double> LinearProblem::activities(std::span<const double> x) const {
  std::vector<long double> sums(rowCount());
  forEachEntry(packedMatrix, [&](int row, int column, double coefficient) {
    // The cast comes before the product; otherwise the product would already be rounded to double.
    sums[row] += static_cast<long double>(coefficient) * x[column];
  });
  return {sums.begin(), sums.end()};
}

void LinearSolution::takeAsStopped(const LinearProblem& problem) {
  // Tested first, since the status and the values it depends on are overwritten below.
  const bool feasible = isFeasible(problem, values);
  status = {feasible && status.is(Verdict::feasible) ? Verdict::feasible : Verdict::other,
            kStoppedByUser.description};
  if (!feasible) values.clear();
  hasDuals = false;
  rowPrices.clear();
  reducedCosts.clear();
  columnBasis.clear();
  rowBasis.clear();
}

std::optional<LinearProblem> linearProblemOf(QVInstance& instance) {
  const int rows = instance.getConstraintNumber();
  const int columns = instance.getVariableNumber();
  const bool byColumn = instance.getLinearConstraintCoefficientMajor();
  const SparseMatrix* stored = byColumn ? instance.getLinearConstraintCoefficientsInColumnMajor()
                                        : instance.getLinearConstraintCoefficientsInRowMajor();
  const int lines = byColumn ? columns : rows;
  const SparseMatrix empty(byColumn, stored ? 0 : lines + 1, 0);
  const SparseMatrix& source = stored ? *stored : empty;
  // Written as "less than" so that NaN fails as well as an infinite coefficient.
  if (!std::ranges::all_of(source.values, [](double a) { return std::abs(a) < QVDBL_MAX; })) {
    return std::nullopt;
  }

  LinearProblem problem;
  problem.packedMatrix.copyOf(byColumn, byColumn ? rows : columns, lines, source.valueCount(),
                              source.values.data(), source.indexes.data(), source.starts.data(),
                              nullptr);
  // Entries for one place add up, and zeros go: not all of the libraries cope with either.
  problem.packedMatrix.eliminateDuplicates(std::numeric_limits<double>::min());
  problem.packedMatrix.removeGaps();

  const auto copyOf = [](std::span<const double> values) {
    return std::vector<double>(values.begin(), values.end());
  };
  problem.objective = hasObjective(instance) ? instance.getDenseObjectiveCoefficients()[0]
                                             : std::vector<double>(columns);
  problem.sense = isMaximization(instance) ? -1 : 1;
  problem.columnLower = copyOf(instance.getVariableLowerBounds());
  problem.columnUpper = copyOf(instance.getVariableUpperBounds());
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < sizeOf(types); ++j) {
    // Every type other than 'C' is treated as integer.
    if (types[j] == 'C') continue;
    problem.integerColumns.push_back(j);
    tightenToIntegers(types[j], problem.columnLower[j], problem.columnUpper[j]);
  }
  problem.rowLower = copyOf(instance.getConstraintLowerBounds());
  problem.rowUpper = copyOf(instance.getConstraintUpperBounds());
  const std::span<const double> constants = instance.getConstraintConstants();
  // A constant moves to the other side: x + 3 <= 10 becomes x <= 7. Infinite bounds are skipped,
  // so that they keep the exact value that marks them.
  for (int i = 0; i < sizeOf(constants); ++i) {
    if (LinearProblem::isBound(problem.rowLower[i])) problem.rowLower[i] -= constants[i];
    if (LinearProblem::isBound(problem.rowUpper[i])) problem.rowUpper[i] -= constants[i];
  }
  return problem;
}

void LinearSolution::callUnboundedIfFeasible() {
  if (hasFeasiblePoint()) replaceStatus(kUnbounded);
}

void LinearSolution::replaceStatus(SolutionStatus other) {
  status = other;
  columnBasis.clear();
  rowBasis.clear();
}

std::vector<int> basisFromOsi(std::span<const int> codes, bool rows) {
  constexpr int kColumnStates[] = {BasisStatusCode::isFree, BasisStatusCode::basic,
                                   BasisStatusCode::atUpper, BasisStatusCode::atLower};
  // The codes index these tables, so code 2 gives atUpper for a column but atLower for a row.
  constexpr int kRowStates[] = {BasisStatusCode::isFree, BasisStatusCode::basic,
                                BasisStatusCode::atLower, BasisStatusCode::atUpper};
  const std::span<const int> states = rows ? std::span(kRowStates) : std::span(kColumnStates);
  std::vector<int> basis;
  basis.reserve(codes.size());
  for (const int code : codes) {
    // Must precede the lookup, which uses the code as an index unchecked.
    if (!hasIndex(states, code)) {
      throw ErrorClass(std::string("unknown result from Osi getBasisStatus when getting ") +
                       (rows ? "row" : "variable") + " basis status");
    }
    basis.push_back(states[code]);
  }
  return basis;
}

// DylpBackend calls this before applying a hint, so a forced one throws while its options are
// still unchanged.
void LinearBackend::setHintParam(OsiHintParam /*key*/, bool /*yes*/, OsiHintStrength strength) {
  if (strength == OsiForceDo)
    throw CoinError("OsiForceDo illegal", "setHintParam", "LinearBackend");
}

}  // namespace qv
