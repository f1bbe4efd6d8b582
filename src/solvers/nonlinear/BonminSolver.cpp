#include "solvers/nonlinear/BonminSolver.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Version.h"
#include "solvers/DataEcho.h"
#include "solvers/Feasibility.h"
#include "solvers/InstanceTraits.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/ResultParts.h"
#include "solvers/TypedOption.h"
#include "solvers/linear/VerdictCheck.h"
#include "solvers/nonlinear/BranchAndBoundOutcome.h"
#include "solvers/nonlinear/BranchAndBoundStop.h"
#include "solvers/nonlinear/CouennePoint.h"
#include "solvers/nonlinear/LocalProof.h"

namespace qv {
namespace {

std::string keyOf(const SolverOption& option) {
  if (option.category == "ipopt") return option.name;
  return (option.category == "cbc" ? "milp_solver." : "bonmin.") + option.name;
}

void announce(const SolverOption& option) {
  if (option.type == "numeric") {
    std::cout << "FOUND A  NUMERIC OPTION  " << qv_strtod(option.value.c_str(), nullptr) << '\n';
  } else if (option.type == "integer") {
    std::cout << "FOUND AN INTEGER OPTION  " << option.name << '\n';
    if (option.category == "cbc") std::cout << "SETTING INTEGER CBC OPTION\n";
  } else if (option.type == "string") {
    std::cout << "FOUND A STRING OPTION  " << option.name << '\n';
  }
}

constexpr std::string_view kUnbounded = "The problem is unbounded";
constexpr std::string_view kInfeasible = "The problem is infeasible";

/// The bounds of the run that looks for a point without objective.
constexpr double kFeasibilitySeconds = 5;
constexpr int kFeasibilityNodes = 100;
/// How far from 0, or from its finite bound, the box of a variable without bounds reaches.
constexpr double kBox = 1e6;

/// The settings of a second run where the first failed: Ipopt's monotone barrier parameter,
/// which its adaptive one falls back on where it fails.
void useConservativeSettings(Ipopt::OptionsList& list) {
  list.SetStringValue("mu_strategy", "monotone");
}

/// Bounds a search for a point: among integers without bounds it may never end, as when they have
/// no point; a run cut short proves nothing. The diving heuristics solve integer programs of their
/// own, which heed neither limit.
void limitAsSearchForPoint(Ipopt::OptionsList& list) {
  double seconds = 0;
  list.GetNumericValue("time_limit", seconds, "bonmin.");
  list.SetNumericValue("bonmin.time_limit", std::min(seconds, kFeasibilitySeconds));
  list.SetIntegerValue("bonmin.node_limit", kFeasibilityNodes);
  list.SetStringValue("bonmin.heuristic_dive_MIP_fractional", "no");
  list.SetStringValue("bonmin.heuristic_dive_MIP_vectorLength", "no");
}

void branchAndBound(Bonmin::BonminSetup& setup, BonminProblem& problem, Bonmin::Bab& bab) {
  reportingLibraryFailures(BranchAndBoundDriver::bonmin, [&] {
    setup.initialize(&problem, true);
    const BranchAndBoundStop stop(bab);
    bab(setup);
  });
  // Ipopt swallows what a callback throws, and Bonmin may go on without that node.
  if (!problem.errorMessage.empty()) throw ErrorClass(problem.errorMessage);
}

}  // namespace

void BonminSolver::buildSolverInstance() {
  buildStage(OnFailure::announce, [&] {
    // The library frees memory it does not own when it tears down a problem without columns.
    if (instance->getVariableNumber() <= 0) {
      throw ErrorClass("Bonmin cannot solve a problem without variables");
    }
    refuseUndefinedNumbers(*instance);
    tminlp = new BonminProblem(*instance, options);
    fixLoneVariables();
  });
}

void BonminSolver::fixLoneVariables() {
  changes_.reset();
  linear_ = isNonlinear(*instance) ? std::nullopt : linearProblemOf(*instance);
  if (!linear_) return;
  changes_ = std::make_unique<ProblemChanges>(*linear_, kFixRunawayColumns | kFixLoneIntegers);
  const LinearProblem& changed = changes_->changed();
  for (int j = 0; j < linear_->columnCount(); ++j) {
    if (changed.columnLower[j] != linear_->columnLower[j] ||
        changed.columnUpper[j] != linear_->columnUpper[j]) {
      tminlp->changedBounds[j] = {changed.columnLower[j], changed.columnUpper[j]};
    }
  }
}

void BonminSolver::setSolverOptions() {
  optionStage([&] {
    bonminSetup.initializeOptionsAndJournalist();
    bonminSetup.roptions()->AddStringOption2("print_solution", "Do we print the solution or not?",
                                             "yes", "no", "No, we don't.", "yes", "Yes, we do.",
                                             "A longer comment can be put here");
    Ipopt::OptionsList& list = *bonminSetup.options();
    list.SetNumericValue("bonmin.time_limit", 5000);
    // Read so that the library reads no option file of its own. The option text can name another
    // algorithm: the library keeps what an option file gives, whatever is set later.
    bonminSetup.readOptionsString("");
    list.SetStringValue("bonmin.algorithm", "B-BB");
    list.SetIntegerValue("bonmin.bb_log_level", 0);
    list.SetIntegerValue("bonmin.nlp_log_level", 0);
    // Ipopt takes a fixed variable out of the problem, and fails on a row that it leaves without
    // variables, as branching does to a row of integers. Fixed, they stay, between bounds a
    // rounding error apart.
    list.SetStringValue("fixed_variable_treatment", "relax_bounds");
    // Bonmin's default choice of the variable to branch on, like its nlp- and lp-strong-branching,
    // can take one that the node has fixed or whose value is a whole number within its bounds,
    // and fails an assertion in OsiSimpleInteger::createBranch, which ends the process: about one
    // in a hundred small random integer programs with fractional coefficients or bounds. The
    // most fractional variable is always one to branch on.
    list.SetStringValue("bonmin.variable_selection", "most-fractional");
    // Bonmin's diving heuristics at the root solve integer programs of their own, which heed
    // neither Ctrl-C nor Bonmin's limits, for up to a minute each.
    list.SetStringValue("bonmin.heuristic_dive_MIP_fractional", "no");
    list.SetStringValue("bonmin.heuristic_dive_MIP_vectorLength", "no");
    // Ipopt follows rows that depend on each other, as a row stated twice or with its sign
    // turned, off to a point that it calls locally optimal, or fails where the equalities
    // outnumber the variables. MUMPS finds such rows, their right-hand sides taken into
    // account, at the start, and Ipopt leaves them out.
    list.SetStringValue("dependency_detector", "mumps");
    list.SetStringValue("dependency_detection_with_rhs", "yes");
    int printSolution = 0;
    list.GetEnumValue("print_solution", printSolution, "");
    tminlp->printSolution = printSolution == 1;

    tminlp->options = options;
    for (const SolverOption* option : solverOptionsFor("bonmin")) {
      announce(*option);
      setTypedOption(list, keyOf(*option), *option);
    }
  });
}

void BonminSolver::solve() {
  solveStage([&] {
    // A linear integer program that its data prove infeasible, such as by an equality of
    // integers whose coefficients' divisor does not divide its right side, which a search never
    // finds out, is decided before the search.
    if (tminlp->boundsProveInfeasible()) {
      beginResult(result, *instance);
      writeVerdict(kInfeasible);
    } else if (!decidedBeforeSearch()) {
      tminlp->errorMessage.clear();
      // Without an objective, the search for an optimum is the search for a point.
      const bool forPoint = searchesOnlyForPoint();
      const auto newSetup = [&](bool conservativeSettings) {
        auto setup = std::make_unique<Bonmin::BonminSetup>(bonminSetup);
        if (conservativeSettings) useConservativeSettings(*setup->options());
        if (forPoint) limitAsSearchForPoint(*setup->options());
        return setup;
      };
      auto setup = newSetup(conservative);
      auto search = std::make_unique<Bonmin::Bab>();
      try {
        branchAndBound(*setup, *tminlp, *search);
      } catch (const ErrorClass&) {
        // A library that fails runs once more with its conservative settings; a failure in a
        // callback, or a stop, would only come again, as would a run that had them already.
        if (interrupted() || !tminlp->errorMessage.empty() || conservative) throw;
        setup = newSetup(true);
        search = std::make_unique<Bonmin::Bab>();
        branchAndBound(*setup, *tminlp, *search);
      }
      const Bonmin::Bab& bab = *search;
      beginResult(result, *instance);
      const std::optional<std::string_view> verdict = interrupted() ? std::nullopt : verdictOf(bab);
      // A search cut short proves nothing: what Bonmin then says of the problem, also that it is
      // infeasible when its first nonlinear solve was stopped, is not a verdict. The search
      // keeps its best point.
      if (interrupted()) {
        tminlp->lastSolveStatus = Bonmin::TMINLP::USER_INTERRUPT;
        writeResult(bab, *setup);
      } else if (verdict == kInfeasible) {
        const std::optional<Verdict> proved = checkInfeasible(bab.bestSolution(), kInfeasible);
        if (proved) writeVerdict(proved == Verdict::unbounded ? kUnbounded : kInfeasible);
      } else if (verdict) {
        writeVerdict(*verdict);
      } else {
        writeResult(bab, *setup);
      }
    }
    warnOfNoVariables(result);
    result.setGeneralStatusType("normal");
  });
}

std::optional<Verdict> BonminSolver::checkInfeasible(const double* best, std::string_view words) {
  if (!linear_) return Verdict::infeasible;
  // A linear problem's infeasibility is proved in the one check of linear verdicts; Bonmin's
  // search agrees where all integers have finite bounds, and it has looked at every one of them.
  LinearSolution solution;
  solution.status = LinearSolution::kInfeasible;
  const auto count = static_cast<std::size_t>(linear_->columnCount());
  solution.values = best ? std::vector<double>(best, best + count) : std::vector<double>(count);
  const bool bounded = std::ranges::all_of(linear_->integerColumns, [&](int j) {
    return LinearProblem::isBound(linear_->columnLower[j]) &&
           LinearProblem::isBound(linear_->columnUpper[j]);
  });
  const PointSearch search = [&] { return PointSearchResult{std::nullopt, bounded}; };
  const std::optional<SolutionStatus> unproved = unprovedStatus(*linear_, solution, search);
  if (!unproved) return solution.status.verdict;
  const std::string description = std::string(unproved->description) + ": " + std::string(words);
  setStatus(result, {Verdict::other, description});
  if (isFeasible(*linear_, solution.values)) setPoint(result, *instance, solution.values);
  return std::nullopt;
}

std::optional<std::string_view> BonminSolver::verdictOf(const Bonmin::Bab& bab) {
  // A point of the rest, with a variable fixed that its cost pulls to an infinite bound and that
  // no row holds back, proves the problem unbounded.
  if (changes_ && changes_->fixedRunawayColumn() && foundPoint(bab)) return kUnbounded;
  // With rational data, an integer program whose relaxation is unbounded is unbounded where it
  // has a point and infeasible where it has none; the library's search tells neither. With
  // nonlinear functions, a point tells nothing of the optimum.
  const bool relaxationUnbounded = bab.model().isContinuousUnbounded() ||
                                   tminlp->lastSolveStatus == Bonmin::TMINLP::CONTINUOUS_UNBOUNDED;
  if (relaxationUnbounded && (changes_ || !hasIntegers(*instance))) {
    if (const std::optional<bool> hasPoint = hasPointWithoutObjective()) {
      return *hasPoint ? kUnbounded : kInfeasible;
    }
  }
  if (bab.model().isProvenInfeasible()) return kInfeasible;
  return std::nullopt;
}

bool BonminSolver::foundPoint(const Bonmin::Bab& bab) const {
  const Bonmin::TMINLP::SolverReturn code = tminlp->lastSolveStatus;
  if (!bab.bestSolution() ||
      (code != Bonmin::TMINLP::SUCCESS && code != Bonmin::TMINLP::LIMIT_EXCEEDED)) {
    return false;
  }
  return !changes_ || isFeasible(changes_->changed(),
                                 std::span(bab.bestSolution(), changes_->changed().columnCount()));
}

std::optional<bool> BonminSolver::hasPointWithoutObjective() {
  struct ObjectiveWithheld {
    BonminProblem& problem;
    double sign = std::exchange(problem.objectiveSign, 0.0);
    Bonmin::TMINLP::SolverReturn status = problem.lastSolveStatus;
    std::map<int, BonminProblem::Bounds> bounds = problem.changedBounds;
    ~ObjectiveWithheld() {
      problem.objectiveSign = sign;
      problem.lastSolveStatus = status;
      problem.changedBounds = bounds;
    }
  } withheld{*tminlp};
  // Without an objective, Ipopt's iterates can run off along a ray, and the search then finds no
  // integer point where there are many. Within finite bounds they stay; a point found there is
  // one of the problem, but a box without one proves nothing.
  if (hasIntegers(*instance)) {
    const std::span<const double> lower = instance->getVariableLowerBounds();
    const std::span<const double> upper = instance->getVariableUpperBounds();
    for (int j = 0; j < sizeOf(lower); ++j) {
      BonminProblem::Bounds box = {lower[j], upper[j]};
      if (tminlp->changedBounds.contains(j) ||
          (LinearProblem::isBound(box.lower) && LinearProblem::isBound(box.upper))) {
        continue;
      }
      if (!LinearProblem::isBound(box.lower)) box.lower = std::min(-kBox, box.upper - kBox);
      if (!LinearProblem::isBound(box.upper)) box.upper = std::max(kBox, box.lower + kBox);
      tminlp->changedBounds[j] = box;
    }
    if (feasibilityRun() == true) return true;
    tminlp->changedBounds = withheld.bounds;
  }
  return feasibilityRun();
}

std::optional<bool> BonminSolver::feasibilityRun() {
  Bonmin::BonminSetup setup(bonminSetup);
  limitAsSearchForPoint(*setup.options());
  Bonmin::Bab bab;
  branchAndBound(setup, *tminlp, bab);
  if (tminlp->lastSolveStatus == Bonmin::TMINLP::INFEASIBLE || bab.model().isProvenInfeasible()) {
    return false;
  }
  if (!foundPoint(bab)) return std::nullopt;
  pointWithoutObjective_.emplace(bab.bestSolution(),
                                 bab.bestSolution() + instance->getVariableNumber());
  return true;
}

bool BonminSolver::searchesOnlyForPoint() {
  const bool constant =
      !hasObjective(*instance) ||
      (linear_ && std::ranges::all_of(linear_->objective, [](double c) { return c == 0; }));
  if (!constant || !hasIntegers(*instance)) return false;
  const std::span<const double> lower = instance->getVariableLowerBounds();
  const std::span<const double> upper = instance->getVariableUpperBounds();
  const std::span<const char> types = instance->getVariableTypes();
  for (std::size_t j = 0; j < types.size(); ++j) {
    const bool integer = types[j] == 'I' || types[j] == 'B';
    if (integer && (!isFiniteBound(lower[j]) || !isFiniteBound(upper[j]))) return true;
  }
  return false;
}

bool BonminSolver::decidedBeforeSearch() {
  if (!linear_ || !hasIntegers(*instance) || interrupted()) return false;
  const PointSearch search = [&] {
    PointSearchResult found;
    const std::optional<bool> hasPoint = hasPointWithoutObjective();
    if (hasPoint == true) found.point = pointWithoutObjective_;
    found.provedNone = hasPoint == false;
    return found;
  };
  LinearSolution solution;
  const std::optional<SolutionStatus> decided =
      integerVerdictBeforeSearch(*linear_, solution, search);
  if (!decided || interrupted()) return false;
  beginResult(result, *instance);
  if (decided->is(Verdict::unbounded)) {
    writeVerdict(kUnbounded);
    if (isFeasible(*linear_, solution.values)) setPoint(result, *instance, solution.values);
  } else if (decided->is(Verdict::infeasible)) {
    writeVerdict(kInfeasible);
  } else {
    result.setServiceName("Bonin solver service");
    setStatus(result, *decided);
  }
  return true;
}

void BonminSolver::writeVerdict(std::string_view description) {
  result.setServiceName("Bonin solver service");
  result.setGeneralMessage("Success");
  setStatus(result, {Verdict::error, description});
}

void BonminSolver::writeResult(const Bonmin::Bab& bab, Bonmin::BonminSetup& setup) {
  result.setServiceName(QVgetVersionInfo());
  result.setSolverInvoked("Varnex Bonmin");
  result.setGeneralMessage("Bonmin solver finishes to the end.");
  const Bonmin::TMINLP::SolverReturn code = tminlp->lastSolveStatus;
  const std::size_t count = instance->getVariableNumber();
  const SolutionStatus status = statusOf(code, BranchAndBoundDriver::bonmin);
  const double* best = bab.bestSolution();
  if (code == Bonmin::TMINLP::SUCCESS) {
    const bool meets = best && isFeasible(*instance, {best, count});
    // With rational data, a point and an improving ray of the relaxation prove a linear problem
    // unbounded, also where it has integers, which the proof below, with them fixed, does not see.
    const auto unboundedAlongARay = [&] {
      if (!meets || !linear_ || !hasImprovingRay(*linear_)) return false;
      writeVerdict("The problem is unbounded");
      return true;
    };
    if (hasIntegers(*instance) && unboundedAlongARay()) return;
    // Bonmin's optimum is checked on the user's problem: the local solver, from its point with
    // the integers fixed, must end at a KKT point no worse, which is reported.
    const std::optional<std::vector<double>> proved =
        best ? provenLocalOptimum(*setup.nonlinearSolver(), *tminlp, {best, count}) : std::nullopt;
    if (proved) {
      setStatus(result, status);
      setPoint(result, *instance, *proved);
      return;
    }
    if (unboundedAlongARay()) return;
    const std::string description =
        std::string(meets ? kLocalOptimumNotProved : kOptimumNotProved.description) + ": " +
        std::string(status.description);
    setStatus(result, {Verdict::other, description});
    if (meets) setPoint(result, *instance, {best, count});
    return;
  }
  if (code == Bonmin::TMINLP::INFEASIBLE) {
    const std::optional<Verdict> proved = checkInfeasible(best, status.description);
    if (proved == Verdict::unbounded) writeVerdict(kUnbounded);
    if (proved == Verdict::infeasible) setStatus(result, status);
    return;
  }
  setStatus(result, status);
  // Bonmin keeps the best point it found also when it stops early.
  const bool hasPoint =
      code == Bonmin::TMINLP::LIMIT_EXCEEDED || code == Bonmin::TMINLP::USER_INTERRUPT;
  if (hasPoint && best) setPoint(result, *instance, {best, count});
}

void BonminSolver::dataEchoCheck() {
  echoInstance(*instance);
  echoCoefficients(*instance);
}

}  // namespace qv
