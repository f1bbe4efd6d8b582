// Cbc, on top of Clp.

#include <CbcModel.hpp>
#include <CbcSolver.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "option/SolverOptions.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/linear/ClpReading.h"
#include "solvers/linear/OsiBackend.h"

namespace qv {
namespace {

/// Whether Clp's solve of the relaxation, which Cbc makes before its search, proved it
/// infeasible.
bool relaxationInfeasible(const CbcModel& model) {
  const auto* relaxation = dynamic_cast<const OsiClpSolverInterface*>(model.solver());
  return relaxation && clpStatus(*relaxation).is(Verdict::infeasible);
}

/// How Cbc's run ended, from its own codes (CbcModel::status and secondaryStatus). With a dual
/// objective limit Cbc looks only for points that beat it, and calls the problem infeasible when
/// there is none, as it does when the limit stops the solve of the relaxation. A stop at a limit
/// is "feasible" with a point and "other" without one, never a verdict on the problem.
SolutionStatus cbcStatus(const CbcModel& model, bool dualLimited) {
  const bool hasPoint = model.bestSolution() != nullptr;
  if (model.isProvenOptimal() && hasPoint) return LinearSolution::kOptimal;
  const auto stopped = [&](SolutionStatus limit) {
    return hasPoint ? SolutionStatus{Verdict::feasible, limit.description} : limit;
  };
  if (model.status() == 5) return stopped(LinearSolution::kStoppedByUser);
  if (model.status() == 2) return stopped(LinearSolution::kAbandoned);
  // Also a finished search without a point, which Cbc can call optimal under a cutoff.
  if (model.isProvenInfeasible() || model.isProvenOptimal()) {
    if (dualLimited && !relaxationInfeasible(model)) return LinearSolution::kDualLimit;
    return {Verdict::infeasible, "the integer program is infeasible"};
  }
  switch (model.secondaryStatus()) {
    case 2:
      return stopped({Verdict::other, "gap limit reached"});
    case 3:
      return stopped(LinearSolution::kNodeLimit);
    case 4:
      return stopped(LinearSolution::kTimeLimit);
    case 5:
      return stopped(LinearSolution::kStoppedByUser);
    case 6:
      return stopped({Verdict::other, "solution limit reached"});
    case 7:
      return LinearSolution::kUnbounded;
    case 8:
      return stopped(LinearSolution::kIterationLimit);
    default:
      return stopped({Verdict::other, "unknown"});
  }
}

/// Cbc heeds its event handler at each node of the search.
class StopWhenInterrupted : public CbcEventHandler {
 public:
  CbcAction event(CbcEvent /*whichEvent*/) override { return interrupted() ? stop : noAction; }
  CbcEventHandler* clone() const override { return new StopWhenInterrupted(*this); }
};

class CbcBackend : public OsiBackend<OsiClpSolverInterface> {
 public:
  explicit CbcBackend(const LinearProblem& problem) : OsiBackend(problem) {
    // A linear program is Clp's alone.
    if (problem.integerColumns.empty()) stopOnInterrupt(osiSolver);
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

  /// Cbc's presolve and cuts can cut off the optimum. The second solve of an integer program has
  /// the words of the first, with both off before it solves; that of a linear program, which Cbc
  /// hands to Clp, is Clp's own, afresh. Clp's relaxations take its conservative settings.
  bool beConservative() override {
    if (conservative_) return false;
    conservative_ = true;
    useConservativeSettings(osiSolver);
    load();
    cbcArgv_ = lastWords_;
    // Every line of words ends in "-solve", "-quit". Without cuts, a search of unbounded integers
    // that have no point never ends, so it has a limit, which the user's own words can change.
    cbcArgv_.insert(cbcArgv_.end() - 2, {"-presolve=off", "-cuts=off"});
    cbcArgv_.insert(cbcArgv_.begin() + 1, "-maxNodes=100000");
    return true;
  }

  LinearSolution solve() override {
    const StopOnInterrupt stoppable;
    // Cbc refuses a problem without columns, whose objective is its constant; Clp solves it, as
    // it solves a linear program conservatively.
    if (problem.columnCount() == 0 || (conservative_ && problem.integerColumns.empty())) {
      osiSolver.initialSolve();
      return clpSolution(osiSolver);
    }
    CbcModel model(osiSolver);
    lastWords_ = std::exchange(cbcArgv_, defaultWords());
    run(model, lastWords_, true);
    if (problem.integerColumns.empty()) {
      return clpSolution(dynamic_cast<const OsiClpSolverInterface&>(*model.solver()));
    }
    return solutionOf(model);
  }

 private:
  /// Runs Cbc on the model with the words. The main run announces them and heeds the limit.
  void run(CbcModel& model, std::vector<std::string> words, bool main) const {
    // Settings of its own keep one run's words from reaching the next.
    CbcSolverUsefulData settings;
    settings.noPrinting_ = false;
    CbcMain0(model, settings);
    const StopWhenInterrupted stop;
    model.passInEventHandler(&stop);
    // Cbc takes the solver's dual objective limit as its cutoff, and fails an assertion on a
    // maximization unless its own cutoff is the same number; setting its cutoff sets both.
    if (main && dualLimited_) {
      double limit = 0;
      model.solver()->getDblParam(OsiDualObjectiveLimit, limit);
      model.setCutoff(limit);
    }

    // Cbc's preprocessing can remove the optimum even of small integer programs, and the run then
    // calls a worse point optimal. Put before the options, the option preprocess turns it back on.
    words.insert(words.begin() + 1, "-preprocess=off");
    // Its probing, with an integer column that has an infinite bound, cut off the optimum of a
    // small program and failed its assertion up > down on others. The option probing turns it
    // back on.
    if (hasUnboundedInteger()) words.insert(words.begin() + 1, "-probing=off");
    std::vector<const char*> arguments;
    if (main) std::cout << "CALLING THE CBC SOLVER CBCMAIN1()\n";
    for (const std::string& word : words) {
      if (main) std::cout << "Cbc Option: " << word << '\n';
      arguments.push_back(word.c_str());
    }
    std::cout.flush();
    const auto carryOn = [](CbcModel* /*model*/, int /*whereFrom*/) { return 0; };
    // A word such as "--" has Cbc read a model from standard input. The solve's process gives
    // every library an empty one, in one place (runInChildProcess), so that none takes the lines
    // that the shell was to read.
    CbcMain1(sizeOf(arguments), arguments.data(), model, carryOn, settings);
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
  }

  LinearSolution solutionOf(const CbcModel& model) const {
    LinearSolution solution;
    solution.status = cbcStatus(model, dualLimited_);
    const double* incumbent = model.bestSolution();
    solution.values = copyOf(incumbent ? incumbent : model.getColSolution(), model.getNumCols());
    return solution;
  }

  /// A point of the problem without its objective, if Cbc finds one, without its presolve and
  /// probing, which called problems with points infeasible. Its other cuts stay on: without them
  /// it cannot end the search of unbounded integers that have no point. A search that ends
  /// without one proves nothing when a limit ended it.
  PointSearchResult searchForPoint() override {
    OsiClpSolverInterface feasibility(osiSolver);
    for (int j = 0; j < feasibility.getNumCols(); ++j) feasibility.setObjCoeff(j, 0);
    feasibility.setDblParam(OsiDualObjectiveLimit, problem.sense * QVDBL_MAX);
    useConservativeSettings(feasibility);
    CbcModel model(feasibility);
    run(model,
        {"QV", "-log=0", "-maxNodes=100000", "-presolve=off", "-probing=off", "-solve", "-quit"},
        false);
    if (!model.bestSolution()) {
      return {std::nullopt, model.isProvenInfeasible() && model.secondaryStatus() <= 1};
    }
    return {copyOf(model.bestSolution(), model.getNumCols())};
  }

  bool hasUnboundedInteger() const {
    return std::ranges::any_of(problem.integerColumns, [&](int j) {
      return !LinearProblem::isBound(problem.columnLower[j]) ||
             !LinearProblem::isBound(problem.columnUpper[j]);
    });
  }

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
  /// The words of the last main run, and whether the next is a conservative one.
  std::vector<std::string> lastWords_ = defaultWords();
  bool conservative_ = false;
  /// Whether the solver holds a dual objective limit that Clp heeds.
  bool dualLimited_ = false;
};

}  // namespace

std::unique_ptr<LinearBackend> makeCbcBackend(const LinearProblem& problem) {
  return std::make_unique<CbcBackend>(problem);
}

}  // namespace qv
