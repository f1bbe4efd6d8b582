#include "solvers/nonlinear/CouenneSolver.h"

#include <CouenneCutGenerator.hpp>
#include <CouenneRecordBestSol.hpp>
#include <cmath>
#include <iostream>
#include <optional>

#include "common/ErrorClass.h"
#include "common/Version.h"
#include "solvers/Feasibility.h"
#include "solvers/InstanceTraits.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/ResultParts.h"
#include "solvers/StartingPoint.h"
#include "solvers/TypedOption.h"
#include "solvers/linear/LinearBackend.h"
#include "solvers/linear/VerdictCheck.h"
#include "solvers/nonlinear/BonminProblem.h"
#include "solvers/nonlinear/BranchAndBoundOutcome.h"
#include "solvers/nonlinear/BranchAndBoundStop.h"
#include "solvers/nonlinear/CouennePoint.h"
#include "solvers/nonlinear/CouenneProblemBuilder.h"

namespace qv {
namespace {

/// Couenne bounds the objective of an unbounded relaxation at -9.99e12, and its own program calls
/// a bound at or below this -infinity.
constexpr double kUnboundedObjective = -8.9999e12;

std::string keyOf(const SolverOption& option) {
  if (option.category == "ipopt") return option.name;
  return (option.category == "bonmin" ? "bonmin." : "couenne.") + option.name;
}

/// A problem without AMPL data, set-up or journalist.
std::unique_ptr<Couenne::CouenneProblem> newProblem() {
  return std::make_unique<Couenne::CouenneProblem>(nullptr, nullptr, nullptr);
}

/// Prepares Couenne on the problem; false when it found the problem infeasible on the way.
bool initializeCouenne(Couenne::CouenneSetup& setup, Couenne::CouenneProblem& problem,
                       BonminProblem& tminlp, Couenne::CouenneBab& bab) {
  // A problem made without a set-up takes none of the options that bear on its reformulation and
  // bound tightening (the defaults of the option list among them), and leaves the kind of
  // decomposition of products of four unset. They are read as the set-up reads them, with
  // couenne.opt, which the set-up then does not read again.
  setup.readOptionsFile();
  problem.initOptions(setup.options());
  const bool ready = setup.InitializeCouenne(
      nullptr, &problem, Ipopt::SmartPtr<Bonmin::TMINLP>(&tminlp), nullptr, &bab);
  bab.setProblem(&problem);
  for (const Bonmin::BabSetupBase::CuttingMethod& method : setup.cutGenerators()) {
    if (auto* generator = dynamic_cast<Couenne::CouenneCutGenerator*>(method.cgl)) {
      generator->setBabPtr(&bab);
    }
  }
  return ready;
}

}  // namespace

void CouenneSolver::buildSolverInstance() {
  buildStage(OnFailure::announce, [&] {
    // Bonmin's part of the library fails an assertion on a problem without columns.
    if (instance->getVariableNumber() == 0) {
      throw ErrorClass("Couenne cannot solve a problem without variables");
    }
    refuseUnknownVariableTypes(*instance);
    refuseUndefinedNumbers(*instance);
    instance->initForAlgDiff();
    couenneProblem_ = newProblem();
    unmetRows_ = buildCouenneProblem(*instance, *couenneProblem_);
  });
}

void CouenneSolver::setSolverOptions() {
  optionStage([&] {
    couenneSetup_.initializeOptionsAndJournalist();
    Ipopt::OptionsList& list = *couenneSetup_.options();
    list.SetIntegerValue("bonmin.bb_log_level", 0);
    list.SetIntegerValue("bonmin.nlp_log_level", 0);
    for (const SolverOption* option : solverOptionsFor("couenne")) {
      setTypedOption(list, keyOf(*option), *option);
    }
  });
}

void CouenneSolver::solve() {
  solveStage([&] {
    beginResult(result, *instance);
    result.setGeneralMessage("Couenne solver finishes to the end.");
    result.setGeneralStatusType("normal");
    if (!unmetRows_.empty() || isLinearAndProvedInfeasible()) {
      writeResult(Bonmin::TMINLP::INFEASIBLE);
      return;
    }
    // Released in the reverse order: the search refers to the setup, both to the problem and the
    // adapter.
    std::unique_ptr<Couenne::CouenneProblem> problem = std::move(couenneProblem_);
    if (!problem) {
      problem = newProblem();
      buildCouenneProblem(*instance, *problem);
    }
    const Ipopt::SmartPtr<BonminProblem> tminlp = new BonminProblem(*instance, options);
    Couenne::CouenneSetup setup(couenneSetup_);
    // Couenne's conservative settings are those of the Bonmin setup it is built on: Ipopt's
    // monotone barrier parameter.
    if (conservative) setup.options()->SetStringValue("mu_strategy", "monotone");
    Couenne::CouenneBab bab;
    bool ready = false;
    reportingLibraryFailures(BranchAndBoundDriver::couenne,
                             [&] { ready = initializeCouenne(setup, *problem, *tminlp, bab); });
    if (ready && hasUnboundedLinearRelaxation(setup)) {
      // Without the objective there is no such point to fail on, and a search tells whether the
      // problem has any: with rational data it is unbounded then, and infeasible otherwise.
      const bool infeasible = hasPointWithoutObjective() == false;
      if (interrupted()) {
        writeResult(Bonmin::TMINLP::USER_INTERRUPT);
        return;
      }
      writeResult(infeasible ? Bonmin::TMINLP::INFEASIBLE : Bonmin::TMINLP::CONTINUOUS_UNBOUNDED);
      return;
    }
    if (ready) {
      keepLocalPoint(*setup.nonlinearSolver());
      std::cout << "\n\n";
      {
        const BranchAndBoundStop stop(bab);
        reportingLibraryFailures(BranchAndBoundDriver::couenne, [&] { bab(setup); });
      }
      // Ipopt swallows what a callback throws, and the search may go on without that node.
      if (!tminlp->errorMessage.empty()) throw ErrorClass(tminlp->errorMessage);
      std::cout.precision(10);
    }
    // A search that the user cut short proves nothing.
    if (interrupted()) {
      writeResult(Bonmin::TMINLP::USER_INTERRUPT, ready ? &bab : nullptr);
      return;
    }
    // Couenne's set-up fails where it finds its linear relaxation infeasible. Without branching
    // objects (a continuous linear problem) the search takes the local solver's point, feasible
    // or not, and calls it a success; its relaxation knows better.
    const bool infeasible = !ready || bab.model().isProvenInfeasible() ||
                            tminlp->lastSolveStatus == Bonmin::TMINLP::INFEASIBLE;
    if (infeasible && disprovesInfeasibility(*problem, setup, ready ? &bab : nullptr)) return;
    if (!ready) {
      result.setServiceName("Couenne solver service");
      setStatus(result, {Verdict::infeasible,
                         "COUENNE INITIALIZE PROBLEM: \n There was a problem with Couenne "
                         "Initialize: \n the problem could be infeasible \n there may be zero "
                         "decision variables"});
      return;
    }
    writeResult(infeasible ? Bonmin::TMINLP::INFEASIBLE : tminlp->lastSolveStatus, &bab,
                setup.nonlinearSolver());
  });
}

bool CouenneSolver::isLinearAndProvedInfeasible() {
  // An equality of integers whose coefficients' divisor does not divide its right side has no
  // point, which a search never finds out; Couenne ended on a segmentation fault on parallel
  // equalities that contradict each other.
  if (isNonlinear(*instance)) return false;
  const std::optional<LinearProblem> linear = linearProblemOf(*instance);
  return linear && isProvedInfeasible(*linear);
}

bool CouenneSolver::hasUnboundedLinearRelaxation(Couenne::CouenneSetup& setup) {
  if (!hasIntegers(*instance) || isNonlinear(*instance)) return false;
  const std::unique_ptr<OsiSolverInterface> relaxation(setup.continuousSolver()->clone());
  relaxation->initialSolve();
  // Couenne bounds the objective of an unbounded relaxation.
  return relaxation->isProvenDualInfeasible() ||
         (relaxation->isProvenOptimal() && relaxation->getObjValue() <= kUnboundedObjective);
}

std::optional<bool> CouenneSolver::hasPointWithoutObjective() {
  // Released in the reverse order, as in solve.
  Couenne::CouenneProblem problem(nullptr, nullptr, nullptr);
  buildCouenneProblem(*instance, problem, false);
  const Ipopt::SmartPtr<BonminProblem> tminlp = new BonminProblem(*instance, options);
  tminlp->objectiveSign = 0;
  Couenne::CouenneSetup setup(couenneSetup_);
  Couenne::CouenneBab bab;
  bool ready = false;
  reportingLibraryFailures(BranchAndBoundDriver::couenne,
                           [&] { ready = initializeCouenne(setup, problem, *tminlp, bab); });
  if (!ready) return false;
  keepLocalPoint(*setup.nonlinearSolver());
  {
    const BranchAndBoundStop stop(bab);
    reportingLibraryFailures(BranchAndBoundDriver::couenne, [&] { bab(setup); });
  }
  const double* best = bab.bestSolution();
  const int n = instance->getVariableNumber();
  if (best && isFeasible(*instance, clipped(*instance, {best, best + n}))) return true;
  if (bab.model().isProvenInfeasible() || tminlp->lastSolveStatus == Bonmin::TMINLP::INFEASIBLE) {
    return false;
  }
  return std::nullopt;
}

void CouenneSolver::keepLocalPoint(Bonmin::OsiTMINLPInterface& nlp) {
  if (nlp.getColSolution()) return;
  std::vector<double> start(instance->getVariableNumber());
  fillStartingPoint(*instance, options, 0, start);
  nlp.setColSolution(start.data());
}

bool CouenneSolver::disprovesInfeasibility(Couenne::CouenneProblem& problem,
                                           Couenne::CouenneSetup& setup,
                                           const Couenne::CouenneBab* bab) {
  const int n = instance->getVariableNumber();
  std::vector<std::vector<double>> candidates;
  const auto consider = [&](const double* x, int count) {
    if (x && count >= n) candidates.push_back(clipped(*instance, {x, x + n}));
  };
  if (bab) consider(bab->bestSolution(), n);
  if (const Couenne::CouenneRecordBestSol* recorded = problem.getRecordBestSol()) {
    if (recorded->getHasSol()) consider(recorded->getSol(), recorded->getCardSol());
  }
  consider(problem.getCutOffSol(), problem.nVars());
  Bonmin::OsiTMINLPInterface& nlp = *setup.nonlinearSolver();
  consider(nlp.getColSolution(), nlp.getNumCols());
  if (OsiSolverInterface* relaxation = setup.continuousSolver()) {
    consider(relaxation->getColSolution(), relaxation->getNumCols());
  }
  std::vector<double> start(n);
  fillStartingPoint(*instance, options, 0, start);
  // Points far out along a ray miss rows that the start, where there is one, meets.
  consider(start.data(), n);
  if (std::optional<std::vector<double>> local = localPointFrom(nlp, *instance, start)) {
    candidates.push_back(clipped(*instance, std::move(*local)));
  }

  // The least objective of a point that meets the problem, in Couenne's sense.
  const double sign = isMaximization(*instance) ? -1 : 1;
  const std::vector<double>* least = nullptr;
  double leastObjective = INFINITY;
  for (const std::vector<double>& x : candidates) {
    if (!isFeasible(*instance, x)) continue;
    const double objective = hasObjective(*instance) ? sign * objectiveAt(*instance, x) : 0;
    if (!least || objective < leastObjective) {
      least = &x;
      leastObjective = objective;
    }
  }
  if (!least) return false;
  result.setSolverInvoked("Varnex Couenne");
  result.setServiceName(QVgetVersionInfo());
  // The bound tightening overflows on a problem without a finite optimum, after the search has
  // met points far out; Couenne bounds the objective of an unbounded relaxation at about -1e13.
  if (std::min(leastObjective, problem.getCutOff()) <= kUnboundedObjective) {
    setStatus(result,
              statusOf(Bonmin::TMINLP::CONTINUOUS_UNBOUNDED, BranchAndBoundDriver::couenne));
    return true;
  }
  setStatus(result, {Verdict::other,
                     "OTHER[COUENNE]: Couenne called the problem infeasible, but the point given "
                     "meets its bounds and rows; its optimum is not known."});
  setPoint(result, *instance, *least);
  return true;
}

void CouenneSolver::writeResult(Bonmin::TMINLP::SolverReturn code, const Couenne::CouenneBab* bab,
                                Bonmin::OsiTMINLPInterface* nlp) {
  result.setSolverInvoked("Varnex Couenne");
  result.setServiceName(QVgetVersionInfo());
  setStatus(result, statusOf(code, BranchAndBoundDriver::couenne));
  // A search stopped early still has the best point that it found, and only that belongs to the
  // problem: the relaxation's columns include Couenne's auxiliary variables.
  const bool hasPoint = code == Bonmin::TMINLP::SUCCESS || code == Bonmin::TMINLP::LIMIT_EXCEEDED ||
                        code == Bonmin::TMINLP::USER_INTERRUPT;
  const double* best = bab ? bab->bestSolution() : nullptr;
  // Without branching objects (a continuous linear problem) that is the local solver's point,
  // optimal or not (Ipopt stops short on rows that depend on each other); the relaxation is then
  // the problem itself, with cuts that hold at its points, and has the optimum.
  if (bab && bab->model().numberObjects() == 0 && code == Bonmin::TMINLP::SUCCESS) {
    const OsiSolverInterface& relaxation = *bab->model().solver();
    if (!relaxation.isProvenOptimal()) {
      setStatus(result, statusOf(Bonmin::TMINLP::MINLP_ERROR, BranchAndBoundDriver::couenne));
      return;
    }
    best = relaxation.getColSolution();
  }
  if (!hasPoint || !best) return;
  if (code == Bonmin::TMINLP::SUCCESS && bab->bestObj() <= kUnboundedObjective) {
    setStatus(result, {Verdict::error,
                       "CONTINUOUS_UNBOUNDED [COUENNE]: Continuous relaxation is unbounded, the "
                       "MINLP may or may not be \t\tunbounded."});
    return;
  }
  const std::span<const double> point(best, instance->getVariableNumber());
  // A search that the user stopped keeps its point as it is.
  const std::vector<double> reported = nlp ? polishedPoint(*nlp, *instance, point)
                                           : clipped(*instance, {point.begin(), point.end()});
  if (code == Bonmin::TMINLP::SUCCESS) {
    // Couenne's relaxation of ln x fails as x nears 0, so a minimum of ln x + ... that it finds
    // there may be none at all: ln x falls without bound as x goes to 0. Nor are its bounds those
    // of a part as large as its infinity, as of x^8 where x is a free integer. The local solver
    // may move the point off such a limit, so the search's own point is looked at too.
    if (meetsCouennesLimits(*instance, clipped(*instance, {point.begin(), point.end()})) ||
        meetsCouennesLimits(*instance, reported)) {
      setStatus(result, {Verdict::other,
                         "OTHER[COUENNE]: the point given takes a value at Couenne's limits (a "
                         "logarithm's argument within 1e-7 of 0, or a value of 1e30 or more); an "
                         "optimum was not proved."});
    } else if (!isFeasible(*instance, reported)) {
      // An optimum is one of the user's problem: its bounds, rows and integers.
      setStatus(result, {Verdict::other,
                         "OTHER[COUENNE]: Couenne called the point given optimal, but it does not "
                         "meet the bounds, rows and integers of the problem; an optimum was not "
                         "proved."});
    } else if (!isNonlinear(*instance) && !provesLinearOptimum(reported)) {
      return;
    }
  }
  setPoint(result, *instance, reported);
}

bool CouenneSolver::provesLinearOptimum(const std::vector<double>& point) {
  const std::optional<LinearProblem> linear = linearProblemOf(*instance);
  if (!linear) return true;
  LinearSolution solution;
  solution.status = LinearSolution::kOptimal;
  solution.values = point;
  const PointSearch none = [] { return PointSearchResult{}; };
  const std::optional<SolutionStatus> unproved = unprovedStatus(*linear, solution, none);
  if (unproved) {
    const std::string description =
        "OTHER[COUENNE]: " + std::string(unproved->description) + "; an optimum was not proved.";
    setStatus(result, {Verdict::other, description});
    if (isFeasible(*instance, point)) setPoint(result, *instance, point);
    return false;
  }
  if (solution.status.verdict == Verdict::unbounded) {
    setStatus(result,
              statusOf(Bonmin::TMINLP::CONTINUOUS_UNBOUNDED, BranchAndBoundDriver::couenne));
    return false;
  }
  return true;
}

}  // namespace qv
