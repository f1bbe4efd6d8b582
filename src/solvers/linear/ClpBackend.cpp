#include <algorithm>
#include <cmath>

#include "common/BasisStatus.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/linear/ClpReading.h"
#include "solvers/linear/OsiBackend.h"

namespace qv {
namespace {

/// Whether a stop of the dual simplex, which Clp tells by primal infeasible with secondary status
/// 1, came at a dual objective limit. Clp gives the same secondary status where it thinks the
/// problem infeasible but cannot prove it.
bool reachedDualLimit(const OsiClpSolverInterface& solver) {
  double limit = QVDBL_MAX;
  solver.getDblParam(OsiDualObjectiveLimit, limit);
  // Clp takes a limit this far out for none.
  if (!(std::abs(limit) < 1e30)) return false;
  const double sense = solver.getObjSense();
  const double objective = solver.getObjValue();
  return sense * objective >= sense * limit - 1e-7 * (1 + std::abs(limit));
}

/// Whether the primal simplex stopped with a feasible point better than the primal objective
/// limit. Osi's own test answers yes after any primal simplex, whatever the status.
bool reachedPrimalLimit(const OsiClpSolverInterface& solver) {
  return solver.getModelPtr()->numberPrimalInfeasibilities() == 0 &&
         solver.isPrimalObjectiveLimitReached();
}

}  // namespace

SolutionStatus clpStatus(const OsiClpSolverInterface& solver) {
  static constexpr SolutionStatus kProbablyInfeasible{
      Verdict::other, "the problem is probably infeasible, but that is not proved"};
  const ClpSimplex& model = *solver.getModelPtr();
  switch (model.problemStatus()) {
    case 0:
      return LinearSolution::kOptimal;
    case 1:
      if (reachedPrimalLimit(solver)) return LinearSolution::kPrimalLimit;
      if (model.secondaryStatus() != 1) return LinearSolution::kInfeasible;
      return reachedDualLimit(solver) ? LinearSolution::kDualLimit : kProbablyInfeasible;
    case 2:
      return LinearSolution::kUnbounded;
    case 3:
      if (reachedPrimalLimit(solver)) return LinearSolution::kPrimalLimit;
      return model.secondaryStatus() == 9 ? LinearSolution::kTimeLimit
                                          : LinearSolution::kIterationLimit;
    case 4:
      return LinearSolution::kAbandoned;
    case 5:
      return LinearSolution::kStoppedByUser;
    default:
      return LinearSolution::kUnknown;
  }
}

namespace {

LinearSolution readSolution(const OsiClpSolverInterface& solver) {
  const int columns = solver.getNumCols();
  const int rows = solver.getNumRows();
  LinearSolution solution;
  solution.status = clpStatus(solver);
  solution.values = copyOf(solver.getColSolution(), columns);
  solution.hasDuals = true;
  solution.rowPrices = copyOf(solver.getRowPrice(), rows);
  if (solution.status.is(Verdict::optimal)) {
    std::vector<int> columnCodes(columns);
    std::vector<int> rowCodes(rows);
    solver.getBasisStatus(columnCodes.data(), rowCodes.data());
    solution.columnBasis = basisFromOsi(columnCodes, false);
    solution.rowBasis = basisFromOsi(rowCodes, true);
  }
  return solution;
}

/// Whether the states are those of a basis: as many basic as rows. Clp's presolve can end a
/// problem without cost with more.
bool isBasis(const LinearSolution& solution) {
  const auto basic = [](const std::vector<int>& states) {
    return std::ranges::count(states, int{BasisStatusCode::basic});
  };
  return basic(solution.columnBasis) + basic(solution.rowBasis) ==
         static_cast<long>(solution.rowBasis.size());
}

/// Clp heeds its event handler at the end of each iteration.
class StopWhenInterrupted : public ClpEventHandler {
 public:
  int event(Event whichEvent) override {
    return whichEvent == endOfIteration && interrupted() ? 0 : -1;
  }
  ClpEventHandler* clone() const override { return new StopWhenInterrupted(*this); }
};

class ClpBackend : public OsiBackend<OsiClpSolverInterface> {
 public:
  explicit ClpBackend(const LinearProblem& problem) : OsiBackend(problem) {
    stopOnInterrupt(osiSolver);
  }

  LinearSolution solve() override {
    const StopOnInterrupt stoppable;
    osiSolver.initialSolve();
    return clpSolution(osiSolver);
  }

  /// The second solve starts afresh, as the basis that the first left can look optimal to Clp
  /// too.
  bool beConservative() override {
    if (!useConservativeSettings(osiSolver)) return false;
    load();
    return true;
  }
};

}  // namespace

bool useConservativeSettings(OsiClpSolverInterface& solver) {
  bool presolve = false;
  OsiHintStrength strength = OsiHintIgnore;
  solver.getHintParam(OsiDoPresolveInInitial, presolve, strength);
  if (!presolve && strength == OsiHintDo) return false;
  solver.setHintParam(OsiDoPresolveInInitial, false, OsiHintDo);
  solver.setHintParam(OsiDoPresolveInResolve, false, OsiHintDo);
  solver.setHintParam(OsiDoDualInInitial, false, OsiHintDo);
  solver.setHintParam(OsiDoScale, false, OsiHintDo);
  return true;
}

LinearSolution clpSolution(const OsiClpSolverInterface& solver) {
  LinearSolution solution = readSolution(solver);
  if (solution.status.is(Verdict::optimal) && !isBasis(solution)) {
    OsiClpSolverInterface check(solver);
    check.setHintParam(OsiDoPresolveInResolve, false, OsiHintDo);
    check.setHintParam(OsiDoDualInResolve, false, OsiHintDo);
    check.resolve();
    LinearSolution checked = readSolution(check);
    return checked.status.is(Verdict::optimal) && isBasis(checked) ? checked : solution;
  }
  return solution;
}

void stopOnInterrupt(OsiClpSolverInterface& solver) {
  const StopWhenInterrupted stop;
  solver.getModelPtr()->passInEventHandler(&stop);
}

std::unique_ptr<LinearBackend> makeClpBackend(const LinearProblem& problem) {
  return std::make_unique<ClpBackend>(problem);
}

}  // namespace qv
