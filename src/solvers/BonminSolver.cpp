/*
 * Runs Bonmin's branch and bound on an instance and turns its outcome into a result. The problem
 * object has to be built before the options are set, since setting them writes to it, and both
 * come before solving. Each run works on a copy of the prepared setup, while the problem object is
 * shared and carries the last status and any callback error out of the library. A continuous
 * problem whose relaxation is unbounded gets a second run without its objective, to tell unbounded
 * from infeasible.
 */
#include "solvers/BonminSolver.h"

#include <iostream>
#include <optional>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Version.h"
#include "solvers/DataEcho.h"
#include "solvers/InstanceTraits.h"
#include "solvers/ResultParts.h"
#include "solvers/TypedOption.h"

namespace qv {
namespace {

SolutionStatus statusOf(Bonmin::TMINLP::SolverReturn code) {
  switch (code) {
    case Bonmin::TMINLP::SUCCESS:
      return {"locallyOptimal",
              "SUCCESS[BONMIN]: Algorithm terminated normally at a locally optimal point, "
              "satisfying the convergence tolerances."};
    case Bonmin::TMINLP::INFEASIBLE:
      return {"infeasible", "INFEASIBLE [BONMIN]: Problem may be infeasible."};
    // An unbounded relaxation does not settle the matter for a problem with integers, for which
    // solve() makes no second run; hence the open wording.
    case Bonmin::TMINLP::CONTINUOUS_UNBOUNDED:
      return {"error",
              "CONTINUOUS_UNBOUNDED [BONMIN]: The continuous relaxation is unbounded, the MINLP "
              "may or may not be unbounded."};
    case Bonmin::TMINLP::LIMIT_EXCEEDED:
      return {"other",
              "LIMIT_EXCEEDED[BONMIN]: A resource limit was exceeded, we provide the current "
              "solution."};
    case Bonmin::TMINLP::MINLP_ERROR:
      return {"error", "MINLP_ERROR [BONMIN]: Algorithm stopped with unspecified error."};
    default:
      return {"other", "OTHER[BONMIN]: other unknown solution status from Bonmin solver"};
  }
}

// Ipopt's options go by their bare name, and the others get a prefix. A name "x" becomes
// "milp_solver.x" in category "cbc", "x" in "ipopt" and "bonmin.x" in any other.
std::string keyOf(const SolverOption& option) {
  if (option.category == "ipopt") return option.name;
  return (option.category == "cbc" ? "milp_solver." : "bonmin.") + option.name;
}

// Only prints; setTypedOption does the setting. A numeric option is shown by its value, the other
// two types by name.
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

[[noreturn]] void failWith(const std::string& report) {
  std::cerr << report << std::endl;
  throw ErrorClass(report);
}

void branchAndBound(Bonmin::BonminSetup& setup, BonminProblem& problem, Bonmin::Bab& bab) {
  try {
    // The library wraps this address in a reference-counting pointer. The reference that tminlp
    // holds keeps the problem alive when the setup lets go of it.
    setup.initialize(&problem, true);
    bab(setup);
  } catch (Bonmin::TNLPSolver::UnsolvedError* error) {
    // The error is thrown as a pointer, so the handler owns it, and it must be freed before
    // failWith, which does not return.
    delete error;
    failWith("Ipopt has failed to solve a problem");
  } catch (const CoinError& error) {  // OsiTMINLPInterface::SimpleError is one, too.
    failWith(error.className() + "::" + error.methodName() + '\n' + error.message());
  }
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
    // Done before the problem object is built, so an instance that is refused here leaves tminlp
    // unchanged.
    refuseUndefinedNumbers(*instance);
    tminlp = new BonminProblem(*instance, options);
  });
}

void BonminSolver::setSolverOptions() {
  optionStage([&] {
    bonminSetup.initializeOptionsAndJournalist();
    // The option has to be registered before it is read below, because the library rejects names
    // it does not know.
    bonminSetup.roptions()->AddStringOption2("print_solution", "Do we print the solution or not?",
                                             "yes", "no", "No, we don't.", "yes", "Yes, we do.",
                                             "A longer comment can be put here");
    Ipopt::OptionsList& list = *bonminSetup.options();
    // This and the settings below are defaults: the loop over the caller's options comes last, so
    // an option for the same key replaces them.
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
    int printSolution = 0;
    list.GetEnumValue("print_solution", printSolution, "");
    // The number is the position among the registered choices, so "no" is 0 and "yes" is 1.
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
    // Where the bounds already contradict each other, the library is not started at all.
    if (tminlp->boundsProveInfeasible()) {
      beginResult(result, *instance);
      writeVerdict("The problem is infeasible");
    } else {
      // The problem object outlives a run, and branchAndBound throws on any text found here, so a
      // message left from an earlier solve would fail this one.
      tminlp->errorMessage.clear();
      Bonmin::BonminSetup setup(bonminSetup);
      Bonmin::Bab bab;
      branchAndBound(setup, *tminlp, bab);
      beginResult(result, *instance);
      // Without integers the relaxation is the problem itself, so the second run can settle the
      // question.
      const std::optional<bool> hasPoint =
          bab.model().isContinuousUnbounded() && !hasIntegers(*instance)
              ? hasPointWithoutObjective()
              : std::nullopt;
      // Tests whether there is an answer, not what it is: an answer of false enters this branch
      // too and reports infeasible. No answer falls through to the first run's outcome.
      if (hasPoint) {
        writeVerdict(*hasPoint ? "The problem is unbounded" : "The problem is infeasible");
      } else if (bab.model().isProvenInfeasible()) {
        writeVerdict("The problem is infeasible");
      } else {
        writeResult(bab);
      }
    }
    warnOfNoVariables(result);
    result.setGeneralStatusType("normal");
  });
}

std::optional<bool> BonminSolver::hasPointWithoutObjective() {
  // The destructor puts both fields back on every way out, including an exception from
  // branchAndBound. The problem must stay the first member, as the initializers of the other two
  // read it.
  struct ObjectiveWithheld {
    BonminProblem& problem;
    double sign = std::exchange(problem.objectiveSign, 0.0);
    // The second run overwrites this status, which writeResult needs from the first run when no
    // answer comes back.
    Bonmin::TMINLP::SolverReturn status = problem.lastSolveStatus;
    ~ObjectiveWithheld() {
      problem.objectiveSign = sign;
      problem.lastSolveStatus = status;
    }
  } withheld{*tminlp};
  Bonmin::BonminSetup setup(bonminSetup);
  Bonmin::Bab bab;
  branchAndBound(setup, *tminlp, bab);
  // Reads the second run's status; the first one's returns only when the function is left.
  if (tminlp->lastSolveStatus == Bonmin::TMINLP::INFEASIBLE || bab.model().isProvenInfeasible()) {
    return false;
  }
  if (tminlp->lastSolveStatus == Bonmin::TMINLP::SUCCESS) return true;
  return std::nullopt;
}

// Both verdicts carry the type "error", so the description is what tells infeasible from
// unbounded.
void BonminSolver::writeVerdict(std::string_view description) {
  result.setServiceName("Bonin solver service");
  result.setGeneralMessage("Success");
  setStatus(result, {"error", description});
}

void BonminSolver::writeResult(const Bonmin::Bab& bab) {
  result.setServiceName(QVgetVersionInfo());
  result.setSolverInvoked("Varnex Bonmin");
  result.setGeneralMessage("Bonmin solver finishes to the end.");
  const Bonmin::TMINLP::SolverReturn code = tminlp->lastSolveStatus;
  setStatus(result, statusOf(code));
  // A run stopped at a limit may have found a point or not, so the pointer is tested as well.
  const bool hasPoint = code == Bonmin::TMINLP::SUCCESS || code == Bonmin::TMINLP::LIMIT_EXCEEDED;
  if (hasPoint && bab.bestSolution()) {
    // The library hands out a bare array, so its length has to come from the instance.
    const std::size_t count = instance->getVariableNumber();
    setPoint(result, *instance, {bab.bestSolution(), count});
  }
}

// Uses the instance alone, so it can run before the problem object is built.
void BonminSolver::dataEchoCheck() {
  echoInstance(*instance);
  echoCoefficients(*instance);
}

}  // namespace qv
