// The volume algorithm: it maximizes the Lagrangian bound of the rows over the box of the variable
// bounds, and averages the corners it visits into an approximate primal point.

#include <VolVolume.hpp>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "common/Numbers.h"
#include "solvers/linear/LinearBackend.h"

namespace qv {
namespace {

/// A row against one right-hand side, and the range of its multiplier. A ranged row has two.
struct RelaxedRow {
  int row;
  double rightHandSide;
  double leastMultiplier;
  double greatestMultiplier;
};

class VolBackend : public LinearBackend, private VOL_user_hooks {
 public:
  explicit VolBackend(const LinearProblem& problem)
      : problem_(problem), rowWork_(problem.rowCount()) {
    for (int j = 0; j < problem.columnCount(); ++j) {
      const double lower = problem.columnLower[j];
      const double upper = problem.columnUpper[j];
      if (!LinearProblem::isBound(lower) || !LinearProblem::isBound(upper)) {
        throw ErrorClass("Vol needs finite bounds on every variable; variable " +
                         std::to_string(j) + " has an infinite bound");
      }
      worstCost_ += std::max(cost(j) * lower, cost(j) * upper);
    }
    for (int i = 0; i < problem.rowCount(); ++i) {
      const double lower = problem.rowLower[i];
      const double upper = problem.rowUpper[i];
      if (lower == upper) {
        relaxedRows_.push_back({i, lower, -kNoBound, kNoBound});
      } else {
        if (LinearProblem::isBound(lower)) relaxedRows_.push_back({i, lower, 0, kNoBound});
        if (LinearProblem::isBound(upper)) relaxedRows_.push_back({i, upper, -kNoBound, 0});
      }
    }

    vol_.psize = problem.columnCount();
    vol_.dsize = sizeOf(relaxedRows_);
    vol_.dual_lb.allocate(vol_.dsize);
    vol_.dual_ub.allocate(vol_.dsize);
    for (int k = 0; k < vol_.dsize; ++k) {
      vol_.dual_lb[k] = relaxedRows_[k].leastMultiplier;
      vol_.dual_ub[k] = relaxedRows_[k].greatestMultiplier;
    }
    vol_.parm.printflag = 0;
  }

  void setDblParam(OsiDblParam key, double value) override {
    if (key == OsiPrimalTolerance && value > 0) vol_.parm.primal_abs_precision = value;
  }

  void setIntParam(OsiIntParam key, int value) override {
    if (key == OsiMaxNumIteration && value >= 0) vol_.parm.maxsgriters = value;
  }

  LinearSolution solve() override {
    // A bound above the cost of every point of the box proves that none is feasible.
    vol_.parm.ubinit = worstCost_ + 1 + std::abs(worstCost_);
    if (vol_.solve(*this) < 0) throw ErrorClass("Vol could not solve the problem");

    LinearSolution solution;
    solution.values.assign(vol_.psol.v, vol_.psol.v + vol_.psize);
    solution.status = statusAt(solution.values);
    solution.hasDuals = true;
    solution.rowPrices = pricesOf(vol_.dsol);
    return solution;
  }

 private:
  /// What Vol takes for an infinite bound of a multiplier.
  static constexpr double kNoBound = 1e31;

  /// Vol minimizes; the record negates a maximization.
  double cost(int column) const { return problem_.objective[column]; }

  double costOf(const double* x) const {
    return std::inner_product(problem_.objective.begin(), problem_.objective.end(), x, 0.0);
  }

  std::vector<double> pricesOf(const VOL_dvector& multipliers) const {
    std::vector<double> prices(problem_.rowCount());
    for (int k = 0; k < vol_.dsize; ++k) {
      prices[relaxedRows_[k].row] += multipliers[k];
    }
    return prices;
  }

  /// Vol does not tell why it stopped, so its tests for an optimum are repeated here.
  SolutionStatus statusAt(const std::vector<double>& x) {
    const VOL_parms& limits = vol_.parm;
    // The corners of crossed bounds meet one of the two, which the rows alone do not show.
    for (int j = 0; j < problem_.columnCount(); ++j) {
      if (problem_.columnLower[j] > problem_.columnUpper[j]) return LinearSolution::kInfeasible;
    }
    problem_.packedMatrix.times(x.data(), rowWork_.data());
    bool feasible = true;
    for (int i = 0; i < problem_.rowCount(); ++i) {
      feasible = feasible && rowWork_[i] >= problem_.rowLower[i] - limits.primal_abs_precision &&
                 rowWork_[i] <= problem_.rowUpper[i] + limits.primal_abs_precision;
    }
    const double gap = std::abs(costOf(x.data()) - vol_.value);
    if (feasible && gap <= limits.gap_rel_precision * std::max(1.0, std::abs(vol_.value))) {
      return LinearSolution::kOptimal;
    }
    if (vol_.value > worstCost_ + 1e-6 * (1 + std::abs(worstCost_))) {
      return LinearSolution::kInfeasible;
    }
    return vol_.iter() >= limits.maxsgriters ? LinearSolution::kIterationLimit
                                             : LinearSolution::kAbandoned;
  }

  int compute_rc(const VOL_dvector& multipliers, VOL_dvector& reducedCosts) override {
    const std::vector<double> costs = problem_.reducedCosts(pricesOf(multipliers));
    for (int j = 0; j < vol_.psize; ++j) reducedCosts[j] = costs[j];
    return 0;
  }

  int solve_subproblem(const VOL_dvector& multipliers, const VOL_dvector& reducedCosts,
                       double& lagrangian, VOL_dvector& x, VOL_dvector& slacks,
                       double& primalCost) override {
    for (int j = 0; j < vol_.psize; ++j) {
      x[j] = reducedCosts[j] >= 0 ? problem_.columnLower[j] : problem_.columnUpper[j];
    }
    problem_.packedMatrix.times(x.v, rowWork_.data());
    lagrangian = primalCost = costOf(x.v);
    for (int k = 0; k < vol_.dsize; ++k) {
      slacks[k] = relaxedRows_[k].rightHandSide - rowWork_[relaxedRows_[k].row];
      lagrangian += multipliers[k] * slacks[k];
    }
    return 0;
  }

  int heuristics(const VOL_problem& /*vol*/, const VOL_dvector& /*x*/, double& value) override {
    value = QVDBL_MAX;
    return 0;
  }

  const LinearProblem& problem_;
  std::vector<RelaxedRow> relaxedRows_;
  std::vector<double> rowWork_;
  double worstCost_ = 0;
  VOL_problem vol_;
};

}  // namespace

std::unique_ptr<LinearBackend> makeVolBackend(const LinearProblem& problem) {
  return std::make_unique<VolBackend>(problem);
}

}  // namespace qv
