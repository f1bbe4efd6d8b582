/*
 * Solves a linear or integer program with one of five libraries and reports an answer about the
 * problem as the user gave it. Building fills problem_, makes a changed copy of it through
 * changes_ and hands that copy to backend_. Options go to the backend next, and a starting point
 * passes through the same changes. Each solution or point from the backend goes back through
 * changes_->undo before it is checked against problem_ or written to the result. So the build has
 * to come first, and problem_ must stay in place while changes_ is in use.
 */
#include "solvers/linear/VarnexSolver.h"

#include <sys/resource.h>

#include <CoinError.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/BasisStatus.h"
#include "common/ErrorClass.h"
#include "common/Version.h"
#include "option/QVOption.h"
#include "solvers/DataEcho.h"
#include "solvers/InstanceTraits.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/StartingPoint.h"
#include "solvers/linear/VerdictCheck.h"

namespace qv {
namespace {

// What sets one library apart from the others; the rest of the solver handles them alike, but for
// SYMPHONY's need of an entry.
struct Library {
  std::string_view name;
  std::unique_ptr<LinearBackend> (*makeBackend)(const LinearProblem&);
  /// Null for a library that takes integers.
  const char* integerRefusal;
  /// The changes it needs made to every problem (ProblemChanges.h), and those further ones that
  /// it needs made to an integer program.
  unsigned changes;
  // Stays 0 for the libraries that refuse integers, as no integer program gets as far as their
  // changes.
  unsigned integerChanges = 0;
};

constexpr unsigned kEveryLibrary = kFixRunawayColumns | kDecideEmptyRows;

// The order of the flags here means nothing: ProblemChanges makes the changes in the order of its
// own table. Cbc needs idle rows dropped for integer programs only, DyLP and SYMPHONY for
// continuous ones too.
constexpr Library kLibraries[] = {
    {"clp", makeClpBackend, "Clp cannot do integer programming", kEveryLibrary},
    {"cbc", makeCbcBackend, nullptr, kEveryLibrary,
     kRoundIntegerRows | kBoundSingletonRows | kSplitRangedRows | kDropIdleRows},
    {"vol", makeVolBackend, "Vol cannot do integer programming",
     kEveryLibrary | kNegateMaximization},
    {"dylp", makeDylpBackend, "DyLP cannot do integer programming",
     kEveryLibrary | kDropIdleRows | kNegateMaximization},
    {"symphony", makeSymphonyBackend, nullptr,
     kEveryLibrary | kFixLoneIntegers | kSplitRangedRows | kDropIdleRows | kNegateMaximization |
         kPartnerLoneColumn,
     kRoundIntegerRows},
};

// The name must match exactly, case included. The reference is to a constant table, so it stays
// valid; a name that is not in the table throws instead.
const Library& libraryNamed(const std::string& name) {
  for (const Library& library : kLibraries) {
    if (library.name == name) return library;
  }
  if (name == "cplex" || name == "glpk") {
    throw ErrorClass("This QVSolverService was built without solver " + name);
  }
  throw ErrorClass("Solver selected is not supported by this version of QVSolverService");
}

// Osi's enumerators, each list in the order of their values.
constexpr auto kHintParams = vocabulary(
    "OsiDoPresolveInInitial", "OsiDoDualInInitial", "OsiDoPresolveInResolve", "OsiDoDualInResolve",
    "OsiDoScale", "OsiDoCrash", "OsiDoReducePrint", "OsiDoInBranchAndCut", "OsiLastHintParam");
constexpr auto kHintStrengths =
    vocabulary("OsiHintIgnore", "OsiHintTry", "OsiHintDo", "OsiForceDo");
constexpr auto kStrParams = vocabulary("OsiProbName", "OsiSolverName", "OsiLastStrParam");
constexpr auto kDblParams =
    vocabulary("OsiDualObjectiveLimit", "OsiPrimalObjectiveLimit", "OsiDualTolerance",
               "OsiPrimalTolerance", "OsiObjOffset", "OsiLastDblParam");
constexpr auto kIntParams = vocabulary("OsiMaxNumIteration", "OsiMaxNumIterationHotStart",
                                       "OsiNameDiscipline", "OsiLastIntParam");

/// The enumerator that an option of the given type names.
template <class Enumeration>
std::optional<Enumeration> osiKey(const SolverOption& option, std::string_view type,
                                  Vocabulary names) {
  // A position counts from 1, with 0 for a name not in the list, while Osi's values count from 0.
  // So "OsiDoScale", fifth in its list, becomes 4. Since a name is looked up only where the type
  // matches, an option yields a key for one type at most.
  const int position = option.type == type ? positionIn(names, option.name) : 0;
  if (position == 0) return std::nullopt;
  return static_cast<Enumeration>(position - 1);
}

// Processor time that the whole process has spent in user mode, without system time. It starts
// with the process, so only the difference of two calls times a solve.
double userCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + 1e-6 * usage.ru_utime.tv_usec;
}

/// Sorts the states of a basis into the result's lists.
void setBasis(QVResult& result, int object, std::span<const int> states) {
  // The lists are written in this order, each holding zero-based indexes in rising order. The
  // states 1, 3, 1, say, give the list 0, 2 for state 1 and the list 1 for state 3. A state that
  // nothing has gets no list, and an empty basis writes nothing.
  constexpr int kOrder[] = {BasisStatusCode::isFree, BasisStatusCode::basic,
                            BasisStatusCode::atUpper, BasisStatusCode::atLower,
                            BasisStatusCode::superbasic};
  for (const int state : kOrder) {
    std::vector<int> list;
    for (int k = 0; k < sizeOf(states); ++k) {
      if (states[k] == state) list.push_back(k);
    }
    if (!list.empty()) result.setBasisStatus(0, object, state, list);
  }
}

}  // namespace

// Building

void VarnexSolver::buildSolverInstance() {
  buildStage(OnFailure::staySilent, [&] {
    // The default is stored in the member because the later stages look up the library and its
    // options by that name.
    if (solverName.empty()) solverName = hasIntegers(*instance) ? "cbc" : "clp";
    const Library& library = libraryNamed(solverName);
    refuseUnsuitableInstance();
    // The old backend was made from the changed problem inside the old changes_, so it goes before
    // they are replaced. It also leaves backend_ null if a later step throws.
    backend_.reset();
    std::optional<LinearProblem> problem = linearProblemOf(*instance);
    if (!problem) throw ErrorClass("Problem generating coin packed matrix");
    problem_ = std::move(*problem);
    const unsigned changes =
        library.changes | (problem_.integerColumns.empty() ? 0 : library.integerChanges);
    // ProblemChanges keeps a reference to problem_, not a copy, so problem_ has to hold the new
    // problem by now.
    changes_ = std::make_unique<ProblemChanges>(problem_, changes);
    backend_ = library.makeBackend(changes_->changed());
  });
}

// The first test that fails decides the message, so an instance with several unsuitable traits
// reports just one of them.
void VarnexSolver::refuseUnsuitableInstance() {
  if (isNonlinear(*instance)) {
    throw ErrorClass("This Varnex Solver is not configured for nonlinear programming");
  }
  const char* integerRefusal = libraryNamed(solverName).integerRefusal;
  if (integerRefusal && hasIntegers(*instance)) throw ErrorClass(integerRefusal);
  if (hasSemiVariables(*instance)) {
    throw ErrorClass("Semi-integer and semi-continuous variables not supported");
  }
  const std::string solver = "Varnex solver: " + solverName;
  if (!hasObjective(*instance)) throw ErrorClass(solver + " needs an objective function");
  if (instance->getNumberOfStringVariables() > 0) {
    throw ErrorClass(solver + " can only handle numeric variables");
  }
  // This looks at the user's instance. A problem that loses its last entry only when idle rows are
  // dropped is handled by kPartnerLoneColumn.
  if (solverName == "symphony" && instance->getLinearConstraintCoefficientNumber() <= 0) {
    throw ErrorClass(solver + " needs a positive number of constraints");
  }
  refuseUndefinedNumbers(*instance);
}

// Options

void VarnexSolver::setSolverOptions() {
  optionStage([&] {
    // These two come before the user's options, so that an option for the same parameter replaces
    // them.
    backend_->setHintParam(OsiDoReducePrint, true, OsiHintTry);
    // Osi subtracts the offset from the objective, hence the sign: a constant of 5 goes in as -5.
    backend_->setDblParam(OsiObjOffset, -instance->getObjectiveConstants()[0]);
    if (!hasSolverOptions()) return;

    setOsiParameters();
    backend_->setLibraryOptions(solverOptionsFor(solverName));
    if (options->getNumberOfInitVarValues() > 0) {
      // The start is filled for the user's columns and then carried to the library's, which can be
      // more: with a partner for a lone column, a start of 3 becomes 3, 0.
      std::vector<double> start(problem_.columnCount());
      fillStartingPoint(*instance, options, 0, start);
      backend_->setColSolution(changes_->startFor(start));
    }
  });
}

// Takes two passes, because the strength applies to all hints wherever it stands among the
// options. A hint listed before "OsiForceDo" is still set with that strength, and of several
// strengths the last one counts.
void VarnexSolver::setOsiParameters() {
  const std::vector<const SolverOption*> osiOptions = solverOptionsFor("osi");
  OsiHintStrength strength = OsiHintTry;
  for (const SolverOption* option : osiOptions) {
    strength =
        osiKey<OsiHintStrength>(*option, "OsiHintStrength", kHintStrengths).value_or(strength);
  }
  for (const SolverOption* option : osiOptions) {
    const std::string& value = option->value;
    if (const auto key = osiKey<OsiHintParam>(*option, "OsiHintParam", kHintParams)) {
      // Only the exact text "true" turns a hint on; any other value turns it off.
      backend_->setHintParam(*key, value == "true", strength);
    }
    if (const auto key = osiKey<OsiStrParam>(*option, "OsiStrParam", kStrParams)) {
      backend_->setStrParam(*key, value);
    }
    if (const auto key = osiKey<OsiDblParam>(*option, "OsiDblParam", kDblParams)) {
      backend_->setDblParam(*key, qv_strtod(value.c_str(), nullptr));
    }
    if (const auto key = osiKey<OsiIntParam>(*option, "OsiIntParam", kIntParams)) {
      backend_->setIntParam(*key, std::atoi(value.c_str()));
    }
  }
}

// Solving

void VarnexSolver::solve() {
  solveStage([&] {
    result.setSolverInvoked("Varnex " + solverName);
    beginResult(result, *instance);
    // The time covers the checks, searches for a point and repeated runs as well as the first
    // solve, but not the build.
    const double start = userCpuSeconds();
    const LinearSolution solution = checkedSolution();
    writeResult(solution, userCpuSeconds() - start);
  });
}

LinearSolution VarnexSolver::checkedSolution() {
  const auto solved = [&](bool last) {
    LinearSolution solution;
    try {
      solution = changes_->undo(backend_->solve());
    } catch (const CoinError&) {
      // A library that fails gets one more solve with its conservative settings.
      if (last || interrupted() || !backend_->beConservative()) throw;
      // Reached only once beConservative has returned true. A second failure is not caught here
      // and leaves the method.
      solution = changes_->undo(backend_->solve());
    }
    // What a library says of a run that the user cut short is no verdict.
    if (interrupted()) solution.takeAsStopped(problem_);
    return solution;
  };
  // A found point is about the changed problem, which can have a column more, so it is wrapped in
  // a solution to go through undo. Only its values are kept; without a point, the search result
  // passes on as it is.
  const PointSearch search = [&] {
    PointSearchResult found = backend_->searchForPoint();
    if (found.point) {
      LinearSolution point;
      point.status = {Verdict::feasible, ""};
      point.values = std::move(*found.point);
      found.point = changes_->undo(std::move(point)).values;
    }
    return found;
  };
  // A second run after the first ended abnormally is conservative from the start.
  if (conservative) backend_->beConservative();
  if (!problem_.integerColumns.empty()) {
    LinearSolution solution;
    if (const std::optional<SolutionStatus> decided =
            integerVerdictBeforeSearch(problem_, solution, search)) {
      // A verdict reached here ends the method before the backend's own solve runs.
      solution.status = *decided;
      if (interrupted()) solution.takeAsStopped(problem_);
      return solution;
    }
  }
  // Whether the check proved the solution's verdict, and, for an optimum of a continuous problem
  // with prices, by them rather than by Clp's optimum, so that the prices written prove it too.
  const auto fullyProved = [&](const std::optional<SolutionStatus>& unproved,
                               const LinearSolution& checked) {
    // An infeasible verdict with nothing unproved passes at once; the price test runs only for a
    // continuous optimum that has prices.
    return !unproved && (!checked.status.is(Verdict::optimal) || !checked.hasDuals ||
                         !problem_.integerColumns.empty() || pricesProveOptimum(problem_, checked));
  };
  LinearSolution solution = solved(false);
  if (interrupted()) return solution;
  std::optional<SolutionStatus> unproved = unprovedStatus(problem_, solution, search);
  // beConservative changes the backend as well as answering, so it must come second: a fully
  // proved solution leaves the settings alone.
  if (!fullyProved(unproved, solution) && backend_->beConservative()) {
    LinearSolution second = solved(true);
    if (interrupted()) return second;
    const std::optional<SolutionStatus> secondUnproved = unprovedStatus(problem_, second, search);
    // An optimum proved by Clp's stands, with the library's prices, where the second run proves
    // less.
    if (unproved || fullyProved(secondUnproved, second)) {
      // A first verdict that was left unproved gives way to the second whatever that proves. Both
      // variables change together, so that the status put in below belongs to the solution
      // returned.
      solution = std::move(second);
      unproved = secondUnproved;
    }
  }
  if (unproved) solution.replaceStatus(*unproved);
  return solution;
}

void VarnexSolver::writeResult(const LinearSolution& solution, double cpuSeconds) {
  result.setGeneralStatusType("normal");
  result.setTime(cpuSeconds);
  result.setServiceName(QVgetVersionInfo());

  // Without columns, a run that ended for no reason that the library tells has no status.
  const bool unexplained = solution.status.is(Verdict::other) &&
                           solution.status.description == LinearSolution::kUnknown.description;
  // Several outcomes share Verdict::other, so the description has to tell them apart.
  const bool abandoned = solution.status.is(Verdict::other) &&
                         solution.status.description == LinearSolution::kAbandoned.description;
  if (!unexplained || problem_.columnCount() > 0) setStatus(result, solution.status);
  if (unexplained || abandoned) warnOfNoVariables(result);

  // A problem without columns gets its empty point written; otherwise, no values means no point.
  if (!solution.values.empty() || problem_.columnCount() == 0) {
    setPoint(result, *instance, solution.values);
  }
  setBasis(result, ObjectKind::variables, solution.columnBasis);
  // Row states are written only along with prices, whereas column states, above, do not depend on
  // them.
  if (!solution.hasDuals) return;
  result.setDualVariableValuesDense(0, solution.rowPrices);
  setBasis(result, ObjectKind::constraints, solution.rowBasis);
  setReducedCosts(result, solution.reducedCosts);
}

void VarnexSolver::dataEchoCheck() {
  echoInstance(*instance);
  // A backend exists only after a completed build, so the test also ensures that problem_ is
  // filled. The matrix shown is the user's, without the changes made for the library.
  if (backend_) problem_.packedMatrix.dumpMatrix();
}

}  // namespace qv
