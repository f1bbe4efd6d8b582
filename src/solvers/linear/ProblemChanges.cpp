#include "solvers/linear/ProblemChanges.h"

#include <CoinPackedVector.hpp>
#include <algorithm>
#include <cmath>

#include "common/BasisStatus.h"
#include "common/Model.h"
#include "solvers/Feasibility.h"

namespace qv {
namespace {

/// A bound moved inward to a whole number; one within rounding error of a whole number becomes it.
double wholeBound(double bound, double (*inward)(double)) {
  const double nearest = std::round(bound);
  if (std::abs(bound - nearest) <= 1e-9 + 1e-15 * std::abs(bound)) return nearest;
  return inward(bound);
}

/// The state of one nonbasic value between its bounds. A fixed one keeps the library's choice.
int placeOf(int state, double value, double lower, double upper) {
  if (state == BasisStatusCode::basic) return state;
  const bool atLower = isAtBound(value, lower);
  const bool atUpper = isAtBound(value, upper);
  if (atLower && atUpper) {
    return state == BasisStatusCode::atUpper ? state : BasisStatusCode::atLower;
  }
  if (atUpper) return BasisStatusCode::atUpper;
  if (atLower) return BasisStatusCode::atLower;
  if (!LinearProblem::isBound(lower) && !LinearProblem::isBound(upper)) {
    return BasisStatusCode::isFree;
  }
  return BasisStatusCode::superbasic;
}

/// Which rows have entries.
std::vector<bool> rowsWithEntries(const LinearProblem& problem) {
  std::vector<bool> entered(problem.rowCount());
  forEachEntry(problem.packedMatrix,
               [&](int row, int /*column*/, double /*a*/) { entered[row] = true; });
  return entered;
}

/// Puts the entries of the rows that stayed back among those of all rows, the others being
/// `freeEntry`. newIndex[i] is the place of row i among those that stayed, -1 for one that went.
template <class T>
void restoreRows(std::vector<T>& entries, std::span<const int> newIndex, T freeEntry) {
  if (entries.empty()) return;
  std::vector<T> all(newIndex.size(), freeEntry);
  for (std::size_t i = 0; i < newIndex.size(); ++i) {
    if (newIndex[i] >= 0) all[i] = entries[newIndex[i]];
  }
  entries = std::move(all);
}

}  // namespace

// Rows are rounded before they become bounds, and bounds settle before lone columns are fixed;
// rows go once they hold nothing back, and the objective and the columns change last.
const ProblemChanges::Step ProblemChanges::kOrder[] = {
    {kRoundIntegerRows, &ProblemChanges::roundIntegerRows},
    {kBoundSingletonRows, &ProblemChanges::boundSingletonRows},
    {kFixRunawayColumns, &ProblemChanges::fixRunawayColumns},
    {kFixLoneIntegers, &ProblemChanges::fixLoneIntegers},
    {kDecideEmptyRows, &ProblemChanges::decideEmptyRows},
    {kSplitRangedRows, &ProblemChanges::splitRangedRows},
    {kDropIdleRows, &ProblemChanges::dropIdleRows},
    {kNegateMaximization, &ProblemChanges::negateMaximization},
    {kPartnerLoneColumn, &ProblemChanges::partnerLoneColumn},
};

ProblemChanges::ProblemChanges(const LinearProblem& user, unsigned wanted)
    : user_(user), changed_(user) {
  for (const Step& step : kOrder) {
    if (wanted & step.change) (this->*step.make)();
  }
}

std::vector<double> ProblemChanges::startFor(std::span<const double> start) const {
  std::vector<double> carried(start.begin(), start.end());
  for (const Change& change : changes_) {
    if (change.carryStart) change.carryStart(carried);
  }
  return carried;
}

LinearSolution ProblemChanges::undo(LinearSolution solution) const {
  for (std::size_t k = changes_.size(); k-- > 0;) changes_[k].undo(solution);
  if (solution.hasDuals) solution.reducedCosts = user_.reducedCosts(solution.rowPrices);
  placeBasis(solution);
  return solution;
}

void ProblemChanges::placeBasis(LinearSolution& solution) const {
  if (solution.columnBasis.empty() && solution.rowBasis.empty()) return;
  for (int j = 0; j < sizeOf(solution.columnBasis); ++j) {
    solution.columnBasis[j] = placeOf(solution.columnBasis[j], solution.values[j],
                                      user_.columnLower[j], user_.columnUpper[j]);
  }
  const std::vector<double> activity = user_.activities(solution.values);
  const std::vector<bool> entered = rowsWithEntries(user_);
  for (int i = 0; i < sizeOf(solution.rowBasis); ++i) {
    // Only its own logical variable can make up a row without entries in a basis.
    solution.rowBasis[i] = entered[i] ? placeOf(solution.rowBasis[i], activity[i],
                                                user_.rowLower[i], user_.rowUpper[i])
                                      : BasisStatusCode::basic;
  }
}

// The changes. Each undoes itself on what the library gave for the changed problem.

/// Cbc's cut generators can cut off the optimum, and SYMPHONY can stop at a worse point, where a
/// row whose columns are integers and whose coefficients are whole has a fractional bound. Such a
/// bound moves inward to a whole number, which keeps every integer point; an integer program
/// reports no prices or basis, so nothing needs undoing.
void ProblemChanges::roundIntegerRows() {
  if (changed_.integerColumns.empty()) return;
  std::vector<bool> integerColumn(changed_.columnCount());
  for (const int column : changed_.integerColumns) integerColumn[column] = true;
  std::vector<bool> integerRow(changed_.rowCount(), true);
  forEachEntry(changed_.packedMatrix, [&](int row, int column, double coefficient) {
    if (!integerColumn[column] || coefficient != std::round(coefficient)) integerRow[row] = false;
  });
  const auto up = [](double bound) { return std::ceil(bound); };
  const auto down = [](double bound) { return std::floor(bound); };
  for (int i = 0; i < changed_.rowCount(); ++i) {
    if (!integerRow[i]) continue;
    double& lower = changed_.rowLower[i];
    double& upper = changed_.rowUpper[i];
    if (LinearProblem::isBound(lower)) lower = wholeBound(lower, up);
    if (LinearProblem::isBound(upper)) upper = wholeBound(upper, down);
  }
}

/// Clp's crunch, which Cbc's search calls at its nodes, fails an assertion
/// (OsiClpSolverInterface::crunch) on some integer programs with a row of one entry. Such a row
/// is a bound of its column, which takes it, and the row is left without bounds (kDropIdleRows
/// takes it out). An integer program reports no prices or basis, so nothing needs undoing.
void ProblemChanges::boundSingletonRows() {
  if (changed_.integerColumns.empty()) return;
  LinearProblem& problem = changed_;
  std::vector<int> entries(problem.rowCount());
  std::vector<int> column(problem.rowCount());
  std::vector<double> coefficient(problem.rowCount());
  forEachEntry(problem.packedMatrix, [&](int row, int j, double a) {
    ++entries[row];
    column[row] = j;
    coefficient[row] = a;
  });
  std::vector<bool> integer(problem.columnCount());
  for (const int j : problem.integerColumns) integer[j] = true;
  const auto up = [](double bound) { return std::ceil(bound); };
  const auto down = [](double bound) { return std::floor(bound); };
  for (int i = 0; i < problem.rowCount(); ++i) {
    if (entries[i] != 1 || problem.isFreeRow(i)) continue;
    const int j = column[i];
    const double a = coefficient[i];
    double lower = (a > 0 ? problem.rowLower[i] : problem.rowUpper[i]);
    double upper = (a > 0 ? problem.rowUpper[i] : problem.rowLower[i]);
    lower = LinearProblem::isBound(lower) ? lower / a : -QVDBL_MAX;
    upper = LinearProblem::isBound(upper) ? upper / a : QVDBL_MAX;
    if (integer[j]) {
      if (LinearProblem::isBound(lower)) lower = wholeBound(lower, up);
      if (LinearProblem::isBound(upper)) upper = wholeBound(upper, down);
    }
    problem.columnLower[j] = std::max(problem.columnLower[j], lower);
    problem.columnUpper[j] = std::min(problem.columnUpper[j], upper);
    problem.rowLower[i] = -QVDBL_MAX;
    problem.rowUpper[i] = QVDBL_MAX;
  }
}

/// A column that enters no row with a bound takes its best value whatever the others do.
///
/// Where its cost pulls it to an infinite bound, the problem is unbounded where the rest is
/// feasible and infeasible where it is not, but a library that meets it can call the problem
/// unbounded either way; so it is fixed at the value in its bounds nearest to 0, and a feasible
/// outcome of the rest becomes "unbounded". With `integers`, an integer column with finite best
/// value is fixed at it, too: SYMPHONY divides by zero on a lone integer column with bounds 0
/// and 1. Bounds without an integer between them are left to the library. The reduced costs and
/// the basis, which come from the user's bounds, tell the column's place.
void ProblemChanges::fixLoneColumns(bool integers) {
  LinearProblem& problem = changed_;
  std::vector<bool> held(problem.columnCount());
  forEachEntry(problem.packedMatrix, [&](int row, int column, double /*coefficient*/) {
    if (!problem.isFreeRow(row)) held[column] = true;
  });
  std::vector<bool> integer(problem.columnCount());
  for (const int j : problem.integerColumns) integer[j] = true;
  bool runaway = false;
  for (int j = 0; j < problem.columnCount(); ++j) {
    const double lower = problem.columnLower[j];
    const double upper = problem.columnUpper[j];
    if (held[j] || lower > upper) continue;
    const double cost = problem.sense * problem.objective[j];
    const bool pulledAway =
        cost < 0 ? !LinearProblem::isBound(upper) : cost > 0 && !LinearProblem::isBound(lower);
    double value = std::clamp(0.0, lower, upper);
    if (!pulledAway) {
      if (!integers || !integer[j]) continue;
      if (cost != 0) value = cost > 0 ? lower : upper;
    }
    if (!LinearProblem::isBound(value)) continue;
    problem.columnLower[j] = problem.columnUpper[j] = value;
    runaway = runaway || pulledAway;
  }
  if (!runaway) return;
  fixedRunaway_ = true;
  changes_.push_back(
      {nullptr, [](LinearSolution& solution) { solution.callUnboundedIfFeasible(); }});
}

/// DyLP passes over a row without entries and would call the rest solved, though such a row
/// that excludes 0, its only activity, makes the problem infeasible. The data prove it, whatever
/// a library says.
void ProblemChanges::decideEmptyRows() {
  const std::vector<bool> entered = rowsWithEntries(changed_);
  bool unmet = false;
  for (int i = 0; i < changed_.rowCount(); ++i) {
    unmet = unmet || (!entered[i] && !isWithin(0, changed_.rowLower[i], changed_.rowUpper[i]));
  }
  if (!unmet) return;
  changes_.push_back({nullptr, [](LinearSolution& solution) {
                        solution.status = LinearSolution::kInfeasible;
                        solution.columnBasis.clear();
                        solution.rowBasis.clear();
                      }});
}

/// Cbc's probing can miss the optimum of a ranged row in an integer program, and SYMPHONY can
/// return a point outside one and call it optimal. Each ranged row keeps its upper bound, and a
/// copy of it after all the rows takes the lower one; the copy's price adds to the row's.
void ProblemChanges::splitRangedRows() {
  LinearProblem& problem = changed_;
  const int rows = problem.rowCount();
  std::vector<int> ranged;
  for (int i = 0; i < rows; ++i) {
    if (problem.isRangedRow(i)) ranged.push_back(i);
  }
  if (ranged.empty()) return;
  CoinPackedMatrix byRow;
  if (problem.packedMatrix.isColOrdered()) {
    byRow.reverseOrderedCopyOf(problem.packedMatrix);
  } else {
    byRow = problem.packedMatrix;
  }
  std::vector<CoinPackedVector> copies;
  copies.reserve(ranged.size());
  for (const int i : ranged) {
    copies.emplace_back(byRow.getVector(i));
    problem.rowLower.push_back(problem.rowLower[i]);
    problem.rowUpper.push_back(QVDBL_MAX);
    problem.rowLower[i] = -QVDBL_MAX;
  }
  std::vector<const CoinPackedVectorBase*> vectors(copies.size());
  std::ranges::transform(copies, vectors.begin(),
                         [](const CoinPackedVector& copy) { return &copy; });
  problem.packedMatrix.appendRows(sizeOf(vectors), vectors.data());
  changes_.push_back({nullptr, [rows, ranged](LinearSolution& solution) {
                        for (int k = 0; k < sizeOf(ranged); ++k) {
                          const int i = ranged[k];
                          if (solution.hasDuals) {
                            solution.rowPrices[i] += solution.rowPrices[rows + k];
                          }
                          if (!solution.rowBasis.empty() &&
                              solution.rowBasis[rows + k] != BasisStatusCode::basic) {
                            solution.rowBasis[i] = solution.rowBasis[rows + k];
                          }
                        }
                        if (solution.hasDuals) solution.rowPrices.resize(rows);
                        if (!solution.rowBasis.empty()) solution.rowBasis.resize(rows);
                      }});
}

/// Cbc's presolve fails an assertion on some rows without bounds in an integer program, also
/// when they are empty, and SYMPHONY calls such a program infeasible; Cbc's Clp fails another
/// (OsiClpSolverInterface::crunch) on a row without entries beside an integer. A row without
/// bounds holds nothing back, nor does one without entries beyond what kDecideEmptyRows decides,
/// so each goes, and comes back with price 0 and its logical variable basic. Where every row is
/// one, they stay, empty and without bounds, as the libraries need a row.
void ProblemChanges::dropIdleRows() {
  LinearProblem& problem = changed_;
  const int rows = problem.rowCount();
  const std::vector<bool> entered = rowsWithEntries(problem);
  std::vector<int> newIndex(rows);
  int kept = 0;
  for (int i = 0; i < rows; ++i) newIndex[i] = problem.isFreeRow(i) || !entered[i] ? -1 : kept++;
  if (kept == rows) return;
  std::vector<int> rowIndexes;
  std::vector<int> columnIndexes;
  std::vector<double> elements;
  forEachEntry(problem.packedMatrix, [&](int row, int column, double coefficient) {
    if (newIndex[row] < 0) return;
    rowIndexes.push_back(newIndex[row]);
    columnIndexes.push_back(column);
    elements.push_back(coefficient);
  });
  CoinPackedMatrix matrix(problem.packedMatrix.isColOrdered(), rowIndexes.data(),
                          columnIndexes.data(), elements.data(), sizeOf(elements));
  matrix.setDimensions(kept > 0 ? kept : rows, problem.columnCount());
  problem.packedMatrix = matrix;
  if (kept > 0) {
    for (int i = 0; i < rows; ++i) {
      if (newIndex[i] < 0) continue;
      problem.rowLower[newIndex[i]] = problem.rowLower[i];
      problem.rowUpper[newIndex[i]] = problem.rowUpper[i];
    }
    problem.rowLower.resize(kept);
    problem.rowUpper.resize(kept);
  } else {
    std::ranges::fill(problem.rowLower, -QVDBL_MAX);
    std::ranges::fill(problem.rowUpper, QVDBL_MAX);
  }
  changes_.push_back({nullptr, [newIndex](LinearSolution& solution) {
                        if (solution.hasDuals) restoreRows(solution.rowPrices, newIndex, 0.0);
                        restoreRows(solution.rowBasis, newIndex, int{BasisStatusCode::basic});
                      }});
}

/// Asked to maximize an integer program, SYMPHONY can stop at a worse point and call it optimal,
/// so it minimizes the negated objective; DyLP and Vol only minimize. This is the one place where
/// a maximization becomes a minimization. The prices are rates of change of that objective.
void ProblemChanges::negateMaximization() {
  if (changed_.sense > 0) return;
  changed_.sense = 1;
  for (double& cost : changed_.objective) cost = -cost;
  changes_.push_back({nullptr, [](LinearSolution& solution) {
                        for (double& price : solution.rowPrices) price = -price;
                      }});
}

/// SYMPHONY ends in a segmentation fault on a problem of one column, and gives up on one without
/// entries, as when its rows without bounds have gone. A column fixed at 0 and without cost comes
/// after the others, with an entry in a row of its own where there is none, and both go again on
/// the way back.
void ProblemChanges::partnerLoneColumn() {
  LinearProblem& problem = changed_;
  const bool noEntries = problem.packedMatrix.getNumElements() == 0;
  if (problem.columnCount() != 1 && !noEntries) return;
  const int columns = problem.columnCount();
  const int rows = problem.rowCount();
  problem.packedMatrix.appendCol(CoinPackedVector());
  problem.packedMatrix.setDimensions(rows, columns + 1);
  problem.columnLower.push_back(0);
  problem.columnUpper.push_back(0);
  problem.objective.push_back(0);
  if (noEntries) {
    const int column[] = {columns};
    const double one[] = {1};
    problem.packedMatrix.appendRow(CoinPackedVector(1, column, one));
    problem.rowLower.push_back(-QVDBL_MAX);
    problem.rowUpper.push_back(1);
  }
  changes_.push_back({[](std::vector<double>& start) { start.push_back(0); },
                      [columns, rows](LinearSolution& solution) {
                        solution.values.resize(columns);
                        if (!solution.columnBasis.empty()) solution.columnBasis.resize(columns);
                        if (solution.hasDuals) solution.rowPrices.resize(rows);
                        if (!solution.rowBasis.empty()) solution.rowBasis.resize(rows);
                      }});
}

}  // namespace qv
