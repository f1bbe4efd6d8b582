#include "solvers/nonlinear/IpoptSolver.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "common/ErrorClass.h"
#include "common/Text.h"
#include "common/Version.h"
#include "solvers/DataEcho.h"
#include "solvers/Feasibility.h"
#include "solvers/InstanceTraits.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/ResultParts.h"
#include "solvers/TypedOption.h"
#include "solvers/linear/VerdictCheck.h"
#include "solvers/nonlinear/CouennePoint.h"
#include "solvers/nonlinear/KktPoint.h"

namespace qv {
namespace {

struct Ending {
  Ipopt::SolverReturn code;
  bool hasPoint;
  SolutionStatus status;
};

constexpr Ending kEndings[] = {
    {Ipopt::SUCCESS,
     true,
     {Verdict::locallyOptimal,
      "SUCCESS[IPOPT]: Algorithm terminated normally at a locally optimal point, satisfying the "
      "convergence tolerances."}},
    {Ipopt::MAXITER_EXCEEDED,
     true,
     {Verdict::other, "MAXITER_EXCEEDED[IPOPT]: Maximum number of iterations exceeded."}},
    {Ipopt::STOP_AT_TINY_STEP,
     true,
     {Verdict::other, "STOP_AT_TINY_STEP[IPOPT]: Algorithm proceeds with very little progress."}},
    {Ipopt::STOP_AT_ACCEPTABLE_POINT,
     true,
     {Verdict::locallyOptimal,
      "STOP_AT_ACCEPTABLE_POINT[IPOPT]: Algorithm stopped at a point that was converged, not to "
      "_desired_ tolerances, but to _acceptable_ tolerances"}},
    {Ipopt::LOCAL_INFEASIBILITY,
     false,
     {Verdict::infeasible,
      "LOCAL_INFEASIBILITY[IPOPT]: Algorithm converged to a point of local infeasibility. Problem "
      "may be infeasible."}},
    {Ipopt::USER_REQUESTED_STOP,
     false,
     {Verdict::error,
      "USER_REQUESTED_STOP[IPOPT]: The user call-back function  intermediate_callback returned "
      "false, i.e., the user code requested a premature termination of the optimization."}},
    {Ipopt::DIVERGING_ITERATES,
     false,
     {Verdict::unbounded, "DIVERGING_ITERATES[IPOPT]: It seems that the iterates diverge."}},
    {Ipopt::RESTORATION_FAILURE,
     false,
     {Verdict::error,
      "RESTORATION_FAILURE[IPOPT]: Restoration phase failed, algorithm doesn't know how to "
      "proceed."}},
    {Ipopt::ERROR_IN_STEP_COMPUTATION,
     false,
     {Verdict::error,
      "ERROR_IN_STEP_COMPUTATION[IPOPT]: An unrecoverable error occurred while IPOPT tried to "
      "compute the search direction."}},
    {Ipopt::INVALID_NUMBER_DETECTED,
     false,
     {Verdict::error,
      "INVALID_NUMBER_DETECTED[IPOPT]: Algorithm received an invalid number (such as NaN or Inf) "
      "from the NLP; see also option check_derivatives_for_naninf."}},
    {Ipopt::INTERNAL_ERROR,
     false,
     {Verdict::error,
      "INTERNAL_ERROR[IPOPT]: An unknown internal error occurred. Please contact the IPOPT authors "
      "through the mailing list."}},
};

Ending endingOf(Ipopt::SolverReturn code) {
  for (const Ending& ending : kEndings) {
    if (ending.code == code) return ending;
  }
  return {code,
          false,
          {Verdict::other, "OTHER[IPOPT]: other unknown solution status from Ipopt solver"}};
}

/// Ipopt refuses a problem whose equalities outnumber its variables, also where some of them
/// follow from the others in ways that the merging of rows that are multiples does not find.
constexpr const char* kTooFewDegreesOfFreedom =
    "its equality rows outnumber the variables that are not fixed";

/// Ipopt's settings for a second run, where the first proved nothing or failed. The adaptive
/// barrier parameter can end on a point with the wrong multipliers, and rows that depend on each
/// other, as a row stated twice does, let Ipopt end at a point that it calls optimal and is not:
/// MUMPS finds such rows, their right-hand sides taken into account, and Ipopt leaves them out.
/// Ipopt's tolerances are absolute, and miss a small cost that the check sees. A linear solver
/// that the options name may have to be loaded, and Ipopt ends the process where it is not there;
/// MUMPS is built in.
void useConservativeSettings(Ipopt::OptionsList& list) {
  list.SetStringValue("linear_solver", "mumps");
  list.SetStringValue("mu_strategy", "monotone");
  list.SetNumericValue("tol", 1e-10);
  list.SetStringValue("dependency_detector", "mumps");
  list.SetStringValue("dependency_detection_with_rhs", "yes");
}

}  // namespace

void IpoptSolver::buildSolverInstance() {
  buildStage(OnFailure::announce, [&] {
    refuseUndefinedNumbers(*instance);
    nlp = new IpoptProblem(*instance, options);
    app = new Ipopt::IpoptApplication(true, false);
  });
}

void IpoptSolver::setSolverOptions() {
  optionStage([&] {
    Ipopt::OptionsList& list = *app->Options();
    list.SetIntegerValue("print_level", 0);
    list.SetIntegerValue("max_iter", 20000);
    list.SetNumericValue("bound_relax_factor", 0, true, true);
    // The adaptive barrier parameter averages the products of slacks and multipliers of the
    // finite bounds; where no variable or row has one it becomes NaN, and each step then takes
    // MUMPS seconds, for up to the iteration limit.
    list.SetStringValue("mu_strategy", hasFiniteBound(*instance) ? "adaptive" : "monotone", true,
                        true);
    list.SetStringValue("check_derivatives_for_naninf", "yes");
    if (!isNonlinear(*instance)) list.SetStringValue("hessian_constant", "yes", true, true);
    if (isMaximization(*instance)) list.SetStringValue("nlp_scaling_method", "user-scaling");

    nlp->options = options;
    for (const SolverOption* option : solverOptionsFor("ipopt")) {
      setTypedOption(list, option->name, *option);
    }
  });
}

void IpoptSolver::solve() {
  solveStage([&] {
    app->Initialize("ipopt.opt");

    // Under a scaling of the user's choice Ipopt would never ask for the factor -1, and minimize.
    std::string scaling;
    app->Options()->GetStringValue("nlp_scaling_method", scaling, "");
    nlp->objectiveSign = isMaximization(*instance) && toLower(scaling) != "user-scaling" ? -1 : 1;

    Run outcome;
    if (nlp->boundsProveInfeasible()) {
      outcome = {Ipopt::Infeasible_Problem_Detected,
                 std::nullopt,
                 Verdict::infeasible,
                 "the bounds of the variables or of the rows leave no point",
                 false,
                 false,
                 true};
    } else {
      if (conservative) useConservativeSettings(*app->Options());
      outcome = run();
      // A failure in a callback, as the refusal of integers, would only come again; so would a
      // run with the same settings.
      if (!outcome.proved && !interrupted() && nlp->errorMessage.empty() && !conservative) {
        useConservativeSettings(*app->Options());
        Run second = run();
        if (second.proved || !outcome.ending) outcome = std::move(second);
      }
    }
    writeResult(outcome);
    if (outcome.returned == Ipopt::Not_Enough_Degrees_Of_Freedom && nlp->errorMessage.empty()) {
      nlp->errorMessage = kTooFewDegreesOfFreedom;
    }
    if (outcome.returned < Ipopt::Restoration_Failed) {
      throw ErrorClass("Ipopt FAILED TO SOLVE THE PROBLEM: " + nlp->errorMessage);
    }
  });
}

IpoptSolver::Run IpoptSolver::run() {
  nlp->errorMessage.clear();
  nlp->ending.reset();
  app->RethrowNonIpoptException(false);
  Run outcome;
  {
    const StopOnInterrupt stoppable;  // through the adapter's intermediate_callback
    outcome.returned = app->OptimizeTNLP(GetRawPtr(nlp));
  }
  outcome.ending = nlp->ending;
  judge(outcome);
  return outcome;
}

void IpoptSolver::judge(Run& run) {
  const Ending ending = endingOf(run.ending ? run.ending->status : Ipopt::INTERNAL_ERROR);
  run.verdict = ending.status.verdict;
  run.description = ending.status.description;
  run.writesPoint = run.writesMultipliers = ending.hasPoint && run.ending;
  run.proved = run.returned >= Ipopt::Restoration_Failed && run.verdict != Verdict::error;
  if (!run.ending) return;
  const IpoptEnding& end = *run.ending;
  const std::span<const double> x = end.x;
  const bool meets = sizeOf(x) == instance->getVariableNumber() && isFeasible(*instance, x);
  const std::string words = run.description;

  if (run.verdict == Verdict::locallyOptimal) {
    // The multipliers are those of the problem that Ipopt was given: the objective times
    // objectiveSign, which Ipopt's factor -1 turns into a minimization where it is 1.
    const double sign = isMaximization(*instance) ? -1 : 1;
    std::vector<double> lambda = end.rowMultipliers;
    for (double& value : lambda) value *= sign * nlp->objectiveSign;
    const VariableBounds bounds = {instance->getVariableLowerBounds(),
                                   instance->getVariableUpperBounds()};
    if (isKktPoint(*instance, bounds, {x, lambda}, sign)) return;
    run.proved = false;
    run.verdict = Verdict::other;
    run.writesMultipliers = false;
    run.writesPoint = meets;
    run.description = (meets ? "the library called a point locally optimal that is not a KKT "
                               "point of the problem: "
                             : "the library called a point locally optimal that does not meet "
                               "the problem: ") +
                      words;
  } else if (run.verdict == Verdict::unbounded) {
    std::optional<std::vector<double>> point = pointAlongARay();
    if (point) {
      run.ending->x = std::move(*point);
      run.writesPoint = true;
      return;
    }
    run.proved = false;
    run.verdict = Verdict::other;
    run.writesPoint = meets;
    run.description =
        "Ipopt called the problem unbounded without a point and a ray that prove "
        "it: " +
        words;
  } else if (run.verdict == Verdict::infeasible && meets) {
    run.proved = false;
    run.verdict = Verdict::other;
    run.writesPoint = true;
    run.description =
        "the library called the problem infeasible at a point that meets it: " + words;
  } else if (run.verdict == Verdict::infeasible && !infeasibilityProved()) {
    run.proved = false;
    run.verdict = Verdict::other;
    run.description = std::string(kInfeasibleNotProved.description) + ": " + words;
  } else if (run.verdict == Verdict::other && run.writesPoint) {
    // A point where Ipopt stopped short proves nothing, and is kept as the library's; but one that
    // meets a linear problem, whose relaxation has an improving ray, proves it unbounded.
    run.proved = true;
    if (meets && !isNonlinear(*instance)) {
      const std::optional<LinearProblem> linear = linearProblemOf(*instance);
      if (linear && hasImprovingRay(*linear)) {
        run.verdict = Verdict::unbounded;
        run.description = endingOf(Ipopt::DIVERGING_ITERATES).status.description;
        run.writesMultipliers = false;
      }
    }
  }
}

bool IpoptSolver::infeasibilityProved() {
  if (isNonlinear(*instance)) return true;
  const std::optional<LinearProblem> linear = linearProblemOf(*instance);
  return linear && hasFarkasCertificate(*linear);
}

std::optional<std::vector<double>> IpoptSolver::pointAlongARay() {
  if (isNonlinear(*instance)) return std::nullopt;
  const std::optional<LinearProblem> linear = linearProblemOf(*instance);
  if (!linear || !hasImprovingRay(*linear)) return std::nullopt;
  const double sign = std::exchange(nlp->objectiveSign, 0.0);
  nlp->ending.reset();
  {
    const StopOnInterrupt stoppable;
    app->OptimizeTNLP(GetRawPtr(nlp));
  }
  nlp->objectiveSign = sign;
  if (!nlp->ending || nlp->ending->status != Ipopt::SUCCESS) return std::nullopt;
  std::vector<double> x = clipped(*instance, nlp->ending->x);
  if (!isFeasible(*linear, x)) return std::nullopt;
  return x;
}

void IpoptSolver::writeResult(const Run& run) {
  const int n = instance->getVariableNumber();
  const int m = instance->getConstraintNumber();
  result.setSolverInvoked("Varnex Ipopt");
  result.setServiceName(QVgetVersionInfo());
  beginResult(result, *instance);
  result.setGeneralMessage("Ipopt solver finishes to the end.");
  setStatus(result, {run.verdict, run.description});
  if (!run.writesPoint) warnOfNoVariables(result);
  if (!run.ending) {
    result.setGeneralStatusType("normal");
    return;
  }
  const IpoptEnding& end = *run.ending;
  const bool pointGiven = sizeOf(end.x) == n;
  if (pointGiven && hasObjective(*instance)) {
    std::printf("\nObjective value f(x*) = %e\n", objectiveAt(*instance, end.x));
  }
  if (run.writesPoint && pointGiven) setPoint(result, *instance, end.x);
  if (run.writesMultipliers && sizeOf(end.rowMultipliers) == m && m > 0) {
    std::vector<double> duals(m);
    for (int i = 0; i < m; ++i) duals[i] = -nlp->objectiveSign * end.rowMultipliers[i];
    result.setDualVariableValuesDense(0, duals);
  }
  if (run.writesMultipliers && end.status == Ipopt::SUCCESS && n > 0 &&
      sizeOf(end.boundMultipliers) == n) {
    std::vector<double> reducedCosts(n);
    for (int j = 0; j < n; ++j) reducedCosts[j] = nlp->objectiveSign * end.boundMultipliers[j];
    setReducedCosts(result, reducedCosts);
  }
  result.setGeneralStatusType("normal");
}

void IpoptSolver::dataEchoCheck() {
  echoInstance(*instance);
  echoCoefficients(*instance);
}

}  // namespace qv
