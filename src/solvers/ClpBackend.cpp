// Clp, and Cbc on top of it.

#include <fcntl.h>
#include <unistd.h>
#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "option/SolverOptions.h"
#include "solvers/OsiBackend.h"

namespace qv {
namespace {

/// Whether Clp's dual simplex stopped at the dual objective limit. Clp then calls the problem
/// infeasible, and tells the two apart only by its secondary status; the Osi test of the limit
/// answers yes for every problem that the dual simplex found infeasible.
bool stoppedAtDualLimit(const OsiClpSolverInterface& solver) {
  const ClpSimplex& model = *solver.getModelPtr();
  return model.problemStatus() == 1 && model.secondaryStatus() == 1;
}

SolutionStatus statusOf(const OsiClpSolverInterface& solver) {
  if (solver.isProvenOptimal()) return LinearSolution::kOptimal;
  // Asked before infeasibility, which a stop at a limit is not.
  if (solver.isPrimalObjectiveLimitReached()) return LinearSolution::kPrimalLimit;
  if (stoppedAtDualLimit(solver)) return LinearSolution::kDualLimit;
  if (solver.isProvenPrimalInfeasible()) return LinearSolution::kInfeasible;
  if (solver.isProvenDualInfeasible()) return LinearSolution::kUnbounded;
  if (solver.isIterationLimitReached()) return LinearSolution::kIterationLimit;
  return solver.isAbandoned() ? LinearSolution::kAbandoned : LinearSolution::kUnknown;
}

LinearSolution solutionOf(const OsiClpSolverInterface& solver) {
  const int columns = solver.getNumCols();
  const int rows = solver.getNumRows();
  LinearSolution solution;
  solution.status = statusOf(solver);
  solution.values = copyOf(solver.getColSolution(), columns);
  solution.hasDuals = true;
  solution.rowPrices = copyOf(solver.getRowPrice(), rows);
  solution.reducedCosts = copyOf(solver.getReducedCost(), columns);
  if (solution.status == LinearSolution::kOptimal) {
    solution.columnBasis.resize(columns);
    solution.rowBasis.resize(rows);
    solver.getBasisStatus(solution.columnBasis.data(), solution.rowBasis.data());
  }
  return solution;
}

/// Clp's dual simplex can call an unbounded problem with free columns primal infeasible. Such a
/// verdict is checked by the primal simplex, on a copy, from where the dual one stopped; its answer
/// counts where it proves the problem feasible or unbounded.
LinearSolution checkedSolutionOf(const OsiClpSolverInterface& solver) {
  LinearSolution solution = solutionOf(solver);
  if (solution.status != LinearSolution::kInfeasible) return solution;
  OsiClpSolverInterface check(solver);
  check.setHintParam(OsiDoDualInResolve, false, OsiHintDo);
  check.resolve();
  return check.isProvenOptimal() || check.isProvenDualInfeasible() ? solutionOf(check) : solution;
}

/// Whether Cbc's solve of the relaxation, which comes before its search, proved it infeasible.
bool relaxationInfeasible(const CbcModel& model) {
  const auto* relaxation = dynamic_cast<const OsiClpSolverInterface*>(model.solver());
  return relaxation && relaxation->getModelPtr()->problemStatus() == 1 &&
         !stoppedAtDualLimit(*relaxation);
}

/// How Cbc's run ended. With a dual objective limit Cbc looks only for points that beat it, and
/// calls the problem infeasible when there is none, as it does when the limit stops the solve of
/// the relaxation.
SolutionStatus statusOf(const CbcModel& model, bool dualLimited) {
  if (model.isProvenOptimal()) return LinearSolution::kOptimal;
  if (model.isProvenInfeasible()) {
    if (dualLimited && !relaxationInfeasible(model)) return LinearSolution::kDualLimit;
    return {"infeasible", "the integer program is infeasible"};
  }
  if (model.isProvenDualInfeasible()) {
    return {"infeasible", "the continuous relaxation is dual infeasible"};
  }
  const std::string_view type = model.bestSolution() ? "feasible" : "infeasible";
  if (model.isContinuousUnbounded()) return {type, "the continuous relaxation is unbounded"};
  if (model.isNodeLimitReached()) return {type, "node limit reached"};
  if (model.isSecondsLimitReached()) return {type, "time limit reached"};
  if (model.isSolutionLimitReached()) return {type, "solution limit reached"};
  return {type, model.isAbandoned() ? LinearSolution::kAbandoned.description : "unknown"};
}

LinearSolution solutionOf(const CbcModel& model, bool dualLimited) {
  const double* incumbent = model.bestSolution();
  LinearSolution solution;
  solution.status = statusOf(model, dualLimited);
  solution.values = copyOf(incumbent ? incumbent : model.getColSolution(), model.getNumCols());
  return solution;
}

/// Gives the library an empty standard input for its lifetime. A word such as "--" has Cbc read a
/// model from standard input, which would take the lines that the shell was to read, and then close
/// the stream. So the library gets a stream of its own on /dev/null, on descriptor 0, which it may
/// close; the program's stream, with what it buffered, and its descriptor come back afterwards.
class StandardInputWithheld {
 public:
  StandardInputWithheld() : descriptor_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)), stream_(stdin) {
    const int empty = ::open("/dev/null", O_RDONLY);
    if (empty < 0 || ::dup2(empty, STDIN_FILENO) < 0) return;
    ::close(empty);
    if (std::FILE* emptyStream = ::fdopen(STDIN_FILENO, "r")) stdin = emptyStream;
  }
  StandardInputWithheld(const StandardInputWithheld&) = delete;
  StandardInputWithheld& operator=(const StandardInputWithheld&) = delete;
  ~StandardInputWithheld() {
    // A closed descriptor 0 says that the library closed the stream.
    if (stdin != stream_ && ::fcntl(STDIN_FILENO, F_GETFD) >= 0) std::fclose(stdin);
    stdin = stream_;
    if (descriptor_ >= 0) {
      ::dup2(descriptor_, STDIN_FILENO);
      ::close(descriptor_);
    }
  }

 private:
  int descriptor_;
  std::FILE* stream_;
};

class ClpBackend : public OsiBackend<OsiClpSolverInterface> {
 public:
  using OsiBackend::OsiBackend;

  LinearSolution solve() override {
    osiSolver.initialSolve();
    return checkedSolutionOf(osiSolver);
  }
};

class CbcBackend : public OsiBackend<OsiClpSolverInterface> {
 public:
  explicit CbcBackend(const LinearProblem& problem) : OsiBackend(problem) {
    // Its probing can miss the optimum of a ranged row, and its presolve fails an assertion on some
    // rows without bounds. A linear program keeps its rows, whose prices are reported.
    if (!problem.integerColumns.empty()) {
      splitRangedRows();
      emptyFreeRows();
    }
  }

  void setLibraryOptions(std::span<const SolverOption* const> options) override {
    cbcArgv_ = {"QV"};
    for (const SolverOption* option : options) {
      cbcArgv_.push_back("-" + option->name + (option->value.empty() ? "" : "=") + option->value);
    }
    cbcArgv_.insert(cbcArgv_.end(), {"-solve", "-quit"});
  }

  void setDblParam(OsiDblParam key, double value) override {
    if (key == OsiDualObjectiveLimit) {
      // Clp takes a limit this far out for none, and Cbc's probing fails an assertion on it.
      dualLimited_ = std::abs(value) < 1e30;
      if (!dualLimited_) value = problem.sense * QVDBL_MAX;  // the solver's own: none
    }
    OsiBackend::setDblParam(key, value);
  }

  LinearSolution solve() override {
    // Cbc refuses a problem without columns, whose objective is its constant; Clp solves it.
    if (problem.columnCount() == 0) {
      osiSolver.initialSolve();
      return solutionOf(osiSolver);
    }
    CbcModel model(osiSolver);
    // Settings of its own keep one run's words from reaching the next.
    CbcSolverUsefulData settings;
    settings.noPrinting_ = false;
    // Ctrl-C then ends the search, and Cbc reports the best point it has found.
    settings.useSignalHandler_ = true;
    CbcMain0(model, settings);
    // Cbc takes the solver's dual objective limit as its cutoff, and fails an assertion on a
    // maximization unless its own cutoff is the same number; setting its cutoff sets both.
    if (dualLimited_) {
      double limit = 0;
      model.solver()->getDblParam(OsiDualObjectiveLimit, limit);
      model.setCutoff(limit);
    }

    std::vector<std::string> words = std::exchange(cbcArgv_, defaultWords());
    // Cbc's preprocessing can remove the optimum even of small integer programs, and the run then
    // calls a worse point optimal. Put before the options, the option preprocess turns it back on.
    words.insert(words.begin() + 1, "-preprocess=off");
    std::vector<const char*> arguments;
    std::cout << "CALLING THE CBC SOLVER CBCMAIN1()\n";
    for (const std::string& word : words) {
      std::cout << "Cbc Option: " << word << '\n';
      arguments.push_back(word.c_str());
    }
    std::cout.flush();
    const auto carryOn = [](CbcModel* /*model*/, int /*whereFrom*/) { return 0; };
    {
      const StandardInputWithheld withheld;
      CbcMain1(sizeOf(arguments), arguments.data(), model, carryOn, settings);
    }
    // Cbc tells of a word or a model that it refuses only in its log, and then leaves the model
    // unsolved, which would read as a verdict.
    if (model.status() == -1) {
      throw ErrorClass("Cbc did not solve the problem: it refused a command word or the model");
    }
    // A word such as -import, or a lone "--", which reads standard input, loads another model,
    // or wrecks the one it had when the reading fails; Cbc then solves that.
    if (!isTheProblem(*model.solver())) {
      throw ErrorClass("Cbc did not solve the problem: a command word replaced the model");
    }

    if (!problem.integerColumns.empty()) return solutionOf(model, dualLimited_);
    return checkedSolutionOf(dynamic_cast<const OsiClpSolverInterface&>(*model.solver()));
  }

 private:
  /// Whether the model that Cbc solved is the one it was given.
  bool isTheProblem(const OsiSolverInterface& solved) const {
    if (solved.getNumCols() != osiSolver.getNumCols() ||
        solved.getNumRows() != osiSolver.getNumRows() ||
        solved.getNumIntegers() != static_cast<int>(problem.integerColumns.size())) {
      return false;
    }
    return std::all_of(problem.integerColumns.begin(), problem.integerColumns.end(),
                       [&](int column) { return solved.isInteger(column); });
  }

  static std::vector<std::string> defaultWords() { return {"QV", "-log=0", "-solve", "-quit"}; }

  /// The command line of the next run only.
  std::vector<std::string> cbcArgv_ = defaultWords();
  /// Whether the solver holds a dual objective limit that Clp heeds.
  bool dualLimited_ = false;
};

}  // namespace

std::unique_ptr<LinearBackend> makeClpBackend(const LinearProblem& problem) {
  return std::make_unique<ClpBackend>(problem);
}

std::unique_ptr<LinearBackend> makeCbcBackend(const LinearProblem& problem) {
  return std::make_unique<CbcBackend>(problem);
}

}  // namespace qv
