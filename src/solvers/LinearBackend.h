#pragma once

#include <CoinPackedMatrix.hpp>
#include <OsiSolverParameters.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "solvers/ResultParts.h"

namespace qv {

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

  /// The objective less the rows weighted by their prices.
  std::vector<double> reducedCosts(std::span<const double> rowPrices) const;

  /// Moves a fractional bound of a row whose columns are integers and whose coefficients are whole
  /// inward to a whole number, which keeps every integer point. With such a bound, Cbc's cut
  /// generators can cut off the optimum, and SYMPHONY can stop at a worse point.
  void roundBoundsOfIntegerRows();

  /// Fixes each column that enters no row with a bound and whose cost pulls it to an infinite bound
  /// at the value in its bounds nearest to 0. Such a column makes the problem unbounded where the
  /// rest is feasible and leaves it infeasible where the rest is not, but a library that meets it
  /// can call the problem unbounded either way; the rest alone decides. Sets
  /// `unboundedWhereFeasible` to whether there was one.
  void fixRunawayColumns();

  /// Whether a feasible point of this problem is a sign of an unbounded original.
  bool unboundedWhereFeasible = false;
};

/// What a library found. There is a value for every column, whatever the status.
struct LinearSolution {
  static constexpr SolutionStatus kOptimal{"optimal", ""};
  static constexpr SolutionStatus kInfeasible{"infeasible", "the problem is primal infeasible"};
  static constexpr SolutionStatus kUnbounded{"unbounded", "the problem is unbounded"};
  static constexpr SolutionStatus kPrimalLimit{"other", "primal objective limit reached"};
  static constexpr SolutionStatus kDualLimit{"other", "dual objective limit reached"};
  static constexpr SolutionStatus kIterationLimit{"other", "iteration limit reached"};
  static constexpr SolutionStatus kAbandoned{"other", "there are numerical difficulties"};
  static constexpr SolutionStatus kUnknown{"other", ""};

  SolutionStatus status = kUnknown;
  std::vector<double> values;

  /// Prices and reduced costs are rates of change of the objective as written, in either sense.
  bool hasDuals = false;
  std::vector<double> rowPrices;
  std::vector<double> reducedCosts;

  /// Osi's codes of an optimal basis, a row's being those of its logical variable; empty without
  /// one.
  std::vector<int> columnBasis;
  std::vector<int> rowBasis;

  /// Makes an optimal or feasible outcome "unbounded", with what a library gives for that: the
  /// point and any prices, but no basis.
  void callUnboundedIfFeasible();
};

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
};

// These throw ErrorClass for a problem that the library cannot take.
std::unique_ptr<LinearBackend> makeClpBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeCbcBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeSymphonyBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeDylpBackend(const LinearProblem& problem);
std::unique_ptr<LinearBackend> makeVolBackend(const LinearProblem& problem);

}  // namespace qv
