#pragma once

#include <CoinPackedMatrix.hpp>
#include <OsiSolverParameters.hpp>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/Numbers.h"
#include "solvers/ResultParts.h"

namespace qv {

class QVInstance;
struct SolverOption;

/// A linear or mixed-integer problem. An infinite bound is QVDBL_MAX or its negative.
struct LinearProblem {
  /// In either major; no entry is zero or occurs twice.
  CoinPackedMatrix packedMatrix;
  std::vector<double> columnLower;
  std::vector<double> columnUpper;
  std::vector<double> rowLower;
  std::vector<double> rowUpper;
  std::vector<double> objective;
  /// 1 to minimize, -1 to maximize.
  double sense = 1;
  std::vector<int> integerColumns;

  int columnCount() const { return static_cast<int>(columnLower.size()); }
  int rowCount() const { return static_cast<int>(rowLower.size()); }

  static bool isBound(double bound) { return isFiniteBound(bound); }
  /// A row without bounds, which holds nothing back.
  bool isFreeRow(int i) const { return !isBound(rowLower[i]) && !isBound(rowUpper[i]); }
  /// A row with two different finite bounds.
  bool isRangedRow(int i) const {
    return isBound(rowLower[i]) && isBound(rowUpper[i]) && rowLower[i] != rowUpper[i];
  }

  /// The objective less the rows weighted by their prices.
  std::vector<double> reducedCosts(std::span<const double> rowPrices) const;
  /// The activity of each row at x, summed in extended precision.
  std::vector<double> activities(std::span<const double> x) const;
};

/// The linear part of an instance, with the bounds of its integers narrowed to whole numbers and
/// its rows' constants taken into their bounds; without objective, every cost is 0. Empty when a
/// coefficient is not a finite number.
std::optional<LinearProblem> linearProblemOf(QVInstance& instance);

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

/// What a library found. There is a value for every column, whatever the status.
struct LinearSolution {
  static constexpr SolutionStatus kOptimal{Verdict::optimal, ""};
  static constexpr SolutionStatus kInfeasible{Verdict::infeasible,
                                              "the problem is primal infeasible"};
  static constexpr SolutionStatus kUnbounded{Verdict::unbounded, "the problem is unbounded"};
  static constexpr SolutionStatus kPrimalLimit{Verdict::other, "primal objective limit reached"};
  static constexpr SolutionStatus kDualLimit{Verdict::other, "dual objective limit reached"};
  static constexpr SolutionStatus kIterationLimit{Verdict::other, "iteration limit reached"};
  static constexpr SolutionStatus kNodeLimit{Verdict::other, "node limit reached"};
  static constexpr SolutionStatus kTimeLimit{Verdict::other, "time limit reached"};
  static constexpr SolutionStatus kStoppedByUser{Verdict::other, "the user stopped the solve"};
  static constexpr SolutionStatus kAbandoned{Verdict::other, "there are numerical difficulties"};
  static constexpr SolutionStatus kUnknown{Verdict::other, ""};

  SolutionStatus status = kUnknown;
  std::vector<double> values;

  /// Prices are rates of change of the objective as written, in either sense. Reduced costs
  /// follow from them (LinearProblem::reducedCosts).
  bool hasDuals = false;
  std::vector<double> rowPrices;
  std::vector<double> reducedCosts;

  /// The states of an optimal basis (BasisStatusCode), a row's telling where its activity is;
  /// empty without one.
  std::vector<int> columnBasis;
  std::vector<int> rowBasis;

  /// Makes an optimal or feasible outcome "unbounded", with what a library gives for that: the
  /// point and any prices, but no basis.
  void callUnboundedIfFeasible();
  /// Makes the outcome of a run that the user stopped one that claims nothing: "other", or
  /// "feasible" where the library said so of a point that meets the problem. A point that does not
  /// is dropped, and so are the prices and the basis.
  void takeAsStopped(const LinearProblem& problem);
  /// Gives the outcome another status, keeping the point and any prices but not the basis, which
  /// belongs to an optimum.
  void replaceStatus(SolutionStatus other);
  /// Whether the outcome has a point that meets the problem.
  bool hasFeasiblePoint() const {
    return status.is(Verdict::optimal) || status.is(Verdict::feasible);
  }
};

/// What a library's search for a point of the problem without its objective found.
struct PointSearchResult {
  std::optional<std::vector<double>> point;
  /// Whether, without a point, the search proved that there is none.
  bool provedNone = false;
};

/// The result's states for Osi's basis codes of columns (rows when `rows`): free, basic, at upper
/// bound, at lower bound. A row's code is that of its logical variable, which is at its lower
/// bound where the row's activity is at its upper bound, and the other way round. Throws
/// ErrorClass for another code.
std::vector<int> basisFromOsi(std::span<const int> codes, bool rows);

/// One solver library with a problem loaded, as VarnexSolver sees it. The problem must outlive it.
///
/// Settings carry Osi's names. A library passes over those it has no use for, except that a forced
/// hint throws CoinError.
class LinearBackend {
 public:
  virtual ~LinearBackend() = default;

  virtual void setHintParam(OsiHintParam key, bool yes, OsiHintStrength strength);
  virtual void setStrParam(OsiStrParam /*key*/, const std::string& /*value*/) {}
  virtual void setDblParam(OsiDblParam /*key*/, double /*value*/) {}
  virtual void setIntParam(OsiIntParam /*key*/, int /*value*/) {}
  virtual void setColSolution(std::span<const double> /*start*/) {}

  /// The options addressed to the library itself, in its own terms.
  virtual void setLibraryOptions(std::span<const SolverOption* const> /*options*/) {}

  virtual LinearSolution solve() = 0;

  /// Takes the library's conservative settings (no presolve, preprocessing or cuts) for the next
  /// solve, once the check of a verdict has failed or the library has failed. False where it has
  /// none, or has them already.
  virtual bool beConservative() { return false; }

  /// The library's own search for a point of the problem without its objective, the second look
  /// that the check of an integer program's verdict takes (VerdictCheck.h). A library that does
  /// not search integers finds nothing and proves nothing.
  virtual PointSearchResult searchForPoint() { return {}; }
};

// These throw ErrorClass for a problem that the library cannot take.
std::unique_ptr<LinearBackend> makeClpBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeCbcBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeSymphonyBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeDylpBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeVolBackend(const LinearProblem& problem);

}  // namespace qv
