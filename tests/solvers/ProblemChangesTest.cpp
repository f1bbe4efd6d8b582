/*
 * These tests apply one change at a time to a small problem and check both directions of
 * ProblemChanges. The constructor takes the user's problem and a flag, and changed() gives the
 * problem a library would get. Four tests then hand undo() an optimum of the changed problem,
 * written by hand, and check the prices, reduced costs and basis that come back in the user's rows
 * and columns. No solver runs, so the expected numbers can be worked out on paper.
 */
#include "solvers/linear/ProblemChanges.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <CoinPackedVector.hpp>

#include "common/BasisStatus.h"
#include "common/Numbers.h"

// The record of changes, one change at a time: the problem the library takes, and the user's
// solution for what a library gives, whether or not a library reaches that inverse today.

namespace qv::test {
namespace {

using testing::ElementsAre;

constexpr double kInf = QVDBL_MAX;
constexpr int kBasic = BasisStatusCode::basic;
constexpr int kAtLower = BasisStatusCode::atLower;
constexpr int kAtUpper = BasisStatusCode::atUpper;

/// A problem given by its dense rows.
LinearProblem problem(const std::vector<std::vector<double>>& rows, std::vector<double> rowLower,
                      std::vector<double> rowUpper, std::vector<double> columnLower,
                      std::vector<double> columnUpper, std::vector<double> objective) {
  LinearProblem made;
  made.packedMatrix = CoinPackedMatrix(false, 0, 0);
  // The width is fixed before the rows go in, because appended rows alone would make the matrix
  // only as wide as their last nonzero. The rows {0, 0} and {3, 0} would give one column, while
  // the bounds and costs describe two.
  made.packedMatrix.setDimensions(0, static_cast<int>(columnLower.size()));
  for (const std::vector<double>& row : rows) {
    CoinPackedVector entries;
    for (std::size_t j = 0; j < row.size(); ++j) {
      // Zeros are not stored, so {0, 0} becomes a row without entries and getNumElements() counts
      // nonzeros only.
      if (row[j] != 0) entries.insert(static_cast<int>(j), row[j]);
    }
    made.packedMatrix.appendRow(entries);
  }
  made.rowLower = std::move(rowLower);
  made.rowUpper = std::move(rowUpper);
  made.columnLower = std::move(columnLower);
  made.columnUpper = std::move(columnUpper);
  made.objective = std::move(objective);
  return made;
}

// Builds what a library would report for the changed problem, so the vectors have the lengths of
// that problem, not of the user's. No reduced costs are set here, so those the tests check have to
// come from undo().
LinearSolution optimum(std::vector<double> values, std::vector<double> prices,
                       std::vector<int> columnBasis, std::vector<int> rowBasis) {
  LinearSolution solution;
  solution.status = LinearSolution::kOptimal;
  solution.values = std::move(values);
  solution.hasDuals = true;
  solution.rowPrices = std::move(prices);
  solution.columnBasis = std::move(columnBasis);
  solution.rowBasis = std::move(rowBasis);
  return solution;
}

TEST(ProblemChanges, SplitARangedRowAndAddTheCopysPriceAndStateBack) {
  // 1 <= x0 + x1 <= 3 and x0 - x1 <= 5 over [0, 10]^2, minimizing x0 + x1.
  const LinearProblem user =
      problem({{1, 1}, {1, -1}}, {1, -kInf}, {3, 5}, {0, 0}, {10, 10}, {1, 1});
  const ProblemChanges changes(user, kSplitRangedRows);
  const LinearProblem& changed = changes.changed();
  // Row 0 keeps its upper bound 3, and its lower bound 1 moves to a copy at the end, so that the
  // user's rows keep their indices 0 and 1.
  EXPECT_THAT(changed.rowLower, ElementsAre(-kInf, -kInf, 1));
  EXPECT_THAT(changed.rowUpper, ElementsAre(3, 5, kInf));
  // The two rows hold 4 entries and the copy repeats the 2 of row 0.
  EXPECT_EQ(changed.packedMatrix.getNumElements(), 6);

  // The copy holds at its lower bound, with price 1.
  const LinearSolution solution =
      changes.undo(optimum({1, 0}, {0, 0, 1}, {kBasic, kAtLower}, {kBasic, kBasic, kAtUpper}));
  // Row 0 gets its own price plus that of its copy, 0 + 1 = 1. The reduced costs follow from the
  // user's rows: 1 - 1 * 1 - 0 * 1 = 0 for x0, and 1 - 1 * 1 - 0 * (-1) = 0 for x1.
  EXPECT_THAT(solution.rowPrices, ElementsAre(1, 0));
  EXPECT_THAT(solution.reducedCosts, ElementsAre(0, 0));
  // Row 0 is basic and its copy is not, so the user's row is not basic and sits at the bound that
  // the copy holds. x0 and row 1 remain basic, two for two rows.
  EXPECT_THAT(solution.rowBasis, ElementsAre(kAtLower, kBasic));
  EXPECT_THAT(solution.columnBasis, ElementsAre(kBasic, kAtLower));
}

TEST(ProblemChanges, DropRowsThatHoldNothingBackAndGiveThemPriceZeroAndTheirLogicalBasic) {
  // A row without bounds, x0 >= 1, and a row without entries that 0 meets.
  const LinearProblem user =
      problem({{1, 1}, {1, 0}, {0, 0}}, {-kInf, 1, -1}, {kInf, kInf, 1}, {0, 0}, {5, 5}, {2, 0});
  const ProblemChanges changes(user, kDropIdleRows);
  const LinearProblem& changed = changes.changed();
  // Only x0 >= 1 is left: row 0 has no bounds, and row 2 is always 0, which lies within [-1, 1].
  EXPECT_EQ(changed.rowCount(), 1);
  EXPECT_THAT(changed.rowLower, ElementsAre(1));

  const LinearSolution solution =
      changes.undo(optimum({1, 0}, {2}, {kBasic, kAtLower}, {kAtLower}));
  EXPECT_THAT(solution.rowPrices, ElementsAre(0, 2, 0));
  EXPECT_THAT(solution.reducedCosts, ElementsAre(0, 0));
  // With the two dropped rows basic beside x0, the user's basis has three basic members for its
  // three rows, as a basis must.
  EXPECT_THAT(solution.rowBasis, ElementsAre(kBasic, kAtLower, kBasic));
}

TEST(ProblemChanges, DropEveryRowButKeepThemEmptyAndWithoutBounds) {
  const LinearProblem user =
      problem({{0, 0}, {3, 0}}, {-2, -kInf}, {2, kInf}, {0, 0}, {1, 1}, {0, 1});
  const ProblemChanges changes(user, kDropIdleRows);
  const LinearProblem& changed = changes.changed();
  // When no row would remain, the row count stays at 2 instead of falling to 0. The rows lose
  // their entries, the 3 included, and their bounds, so they restrict nothing.
  EXPECT_EQ(changed.rowCount(), 2);
  EXPECT_EQ(changed.packedMatrix.getNumElements(), 0);
  EXPECT_THAT(changed.rowLower, ElementsAre(-kInf, -kInf));
  EXPECT_THAT(changed.rowUpper, ElementsAre(kInf, kInf));
}

TEST(ProblemChanges, NegateAMaximizationAndItsPrices) {
  const LinearProblem maximization = [] {
    LinearProblem made = problem({{1, 1}}, {-kInf}, {4}, {0, 0}, {3, 3}, {2, 1});
    made.sense = -1;
    return made;
  }();
  const ProblemChanges changes(maximization, kNegateMaximization);
  EXPECT_EQ(changes.changed().sense, 1);
  EXPECT_THAT(changes.changed().objective, ElementsAre(-2, -1));

  // The minimum of -2 x0 - x1 at (3, 1) prices the row at -1.
  const LinearSolution solution =
      changes.undo(optimum({3, 1}, {-1}, {kAtUpper, kBasic}, {kAtLower}));
  // The price changes sign with the objective, and the reduced costs are those of the
  // maximization: 2 - 1 * 1 = 1 for x0 and 1 - 1 * 1 = 0 for x1. The row holds at its upper bound,
  // 3 + 1 = 4.
  EXPECT_THAT(solution.rowPrices, ElementsAre(1));
  EXPECT_THAT(solution.reducedCosts, ElementsAre(1, 0));
  EXPECT_THAT(solution.rowBasis, ElementsAre(kAtUpper));
}

TEST(ProblemChanges, MakeARowOfOneEntryTheBoundOfItsInteger) {
  // -2 x0 >= -3.5 is x0 <= 1 for an integer; 3 x0 - x1 = 5 stays.
  LinearProblem user =
      problem({{-2, 0}, {3, -1}}, {-3.5, 5}, {kInf, 5}, {0, -kInf}, {kInf, kInf}, {0, -2});
  user.integerColumns = {0, 1};
  const ProblemChanges changes(user, kBoundSingletonRows);
  const LinearProblem& changed = changes.changed();
  // Dividing by -2 turns the lower bound -3.5 into the upper bound 1.75, which is rounded down to
  // 1 for an integer.
  EXPECT_THAT(changed.columnUpper, ElementsAre(1, kInf));
  // The row is freed, not removed, so row 1 keeps its index and its bounds of 5.
  EXPECT_TRUE(changed.isFreeRow(0));
  EXPECT_THAT(changed.rowLower, ElementsAre(-kInf, 5));

  // Without integers, the rows stay: their prices would need to come back.
  user.integerColumns.clear();
  EXPECT_FALSE(ProblemChanges(user, kBoundSingletonRows).changed().isFreeRow(0));
}

TEST(ProblemChanges, GiveALoneColumnAPartnerAndTakeItAwayAgain) {
  const LinearProblem user = problem({{2}}, {-kInf}, {4}, {0}, {5}, {-1});
  const ProblemChanges changes(user, kPartnerLoneColumn);
  EXPECT_EQ(changes.changed().columnCount(), 2);
  // A start for the user's single column is extended with 0 for the partner.
  EXPECT_THAT(changes.startFor(std::vector<double>{1}), ElementsAre(1, 0));

  const LinearSolution solution =
      changes.undo(optimum({2, 0}, {-0.5}, {kBasic, kAtLower}, {kAtUpper}));
  // The partner's value and state are cut off again, leaving one entry per user column. The
  // reduced cost of x0 is -1 - (-0.5) * 2 = 0.
  EXPECT_THAT(solution.values, ElementsAre(2));
  EXPECT_THAT(solution.rowPrices, ElementsAre(-0.5));
  EXPECT_THAT(solution.reducedCosts, ElementsAre(0));
  EXPECT_THAT(solution.columnBasis, ElementsAre(kBasic));
  EXPECT_THAT(solution.rowBasis, ElementsAre(kAtUpper));
}

}  // namespace
}  // namespace qv::test
