#include <symphony.h>

#include <OsiSymSolverInterface.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/ErrorClass.h"
#include "option/SolverOptions.h"
#include "solvers/Feasibility.h"
#include "solvers/InterruptionWatch.h"
#include "solvers/linear/OsiBackend.h"

/// How often the user has answered "exit gracefully" to the question that SYMPHONY's handler of
/// SIGINT asks; its search stops when this is above 0.
extern int c_count;  // NOLINT(readability-identifier-naming): SYMPHONY's name

namespace qv {
namespace {

/// SYMPHONY joins a parameter's name and value in a buffer of 256 bytes, unchecked.
constexpr std::size_t kLongestParameter = 250;

/// Values of SYMPHONY's whole-number parameters with which its solve never ends.
constexpr std::pair<std::string_view, int> kEndlessValues[] = {{"max_active_nodes", 0}};

void refuseEndlessValue(const std::string& key, int value) {
  for (const auto& [name, endless] : kEndlessValues) {
    if (key == name && value == endless) {
      throw ErrorClass("The SYMPHONY option " + key + " cannot be " + std::to_string(value) +
                       ": SYMPHONY would never end its solve");
    }
  }
}

/// SYMPHONY reads "name value" as two words and ends the whole process when the value of a
/// parameter that it knows is missing, or does not scan as a number where it needs one. Its
/// getters tell most types; a numeric parameter that they miss is found by setting it to 0, and
/// then needs a whole number, which scans as either kind. A name it does not know it passes over.
void checkSymphonyValue(sym_environment* environment, const std::string& name,
                        const std::string& value) {
  std::istringstream words(name + " " + value);
  std::string key, word;
  words >> key >> word;
  int whole = 0;
  double real = 0;
  char* text = nullptr;
  if (sym_get_str_param(environment, key.c_str(), &text) == 0) {
    if (!word.empty()) return;
  } else if (sym_get_dbl_param(environment, key.c_str(), &real) == 0) {
    if (std::sscanf(word.c_str(), "%lf", &real) == 1) return;
  } else if (sym_get_int_param(environment, key.c_str(), &whole) == 0 ||
             sym_set_int_param(environment, key.c_str(), 0) == 0) {
    if (std::sscanf(word.c_str(), "%i", &whole) == 1) return refuseEndlessValue(key, whole);
  } else {
    return;
  }
  throw ErrorClass("The SYMPHONY option " + key +
                   (word.empty() ? " has no value" : " needs a number, not " + word));
}

class SymphonyBackend : public OsiBackend<OsiSymSolverInterface> {
 public:
  explicit SymphonyBackend(const LinearProblem& problem) : OsiBackend(problem) {
    osiSolver.setSymParam("verbosity", -2);
    // SYMPHONY's preprocessor called feasible and unbounded integer programs infeasible, called
    // points outside their bounds optimal, and ended the process ("solution merge error"). The
    // option prep_level turns it back on. A linear program keeps it: without it, SYMPHONY calls
    // some unbounded ones with free columns infeasible.
    if (!problem.integerColumns.empty()) osiSolver.setSymParam("prep_level", 0);
  }

  void setLibraryOptions(std::span<const SolverOption* const> options) override {
    for (const SolverOption* option : options) {
      if (option->name.size() + option->value.size() > kLongestParameter) {
        throw ErrorClass("The option " + option->name + " is too long for SYMPHONY");
      }
      checkSymphonyValue(osiSolver.getSymphonyEnvironment(), option->name, option->value);
      osiSolver.setSymParam(option->name, option->value);
    }
  }

  LinearSolution solve() override {
    run();
    LinearSolution solution;
    solution.status = status();
    solution.values = copyOf(osiSolver.getColSolution(), problem.columnCount());
    if (interrupted()) return solution;
    if (solution.status.is(Verdict::optimal) && !isFinite(solution.values)) {
      solveWithFiniteBounds(solution);
    }
    return solution;
  }

  /// SYMPHONY can call a problem unbounded that has a ray along which the objective improves but no
  /// feasible point. Without an objective there is no such ray, and it tells whether there is a
  /// point; stopped by a limit before it finds one, it does not. The objective comes back after.
  PointSearchResult searchForPoint() override {
    for (int j = 0; j < osiSolver.getNumCols(); ++j) osiSolver.setObjCoeff(j, 0);
    // A search of unbounded integers without a point never ends without a limit.
    int nodeLimit = -1;
    osiSolver.getSymParam("node_limit", nodeLimit);
    osiSolver.setSymParam("node_limit", 100000);
    run();
    osiSolver.setSymParam("node_limit", nodeLimit);
    const SolutionStatus found = status();
    std::vector<double> x = copyOf(osiSolver.getColSolution(), problem.columnCount());
    osiSolver.setObjective(problem.objective.data());
    if (found.is(Verdict::infeasible)) return {std::nullopt, true};
    if (found.is(Verdict::optimal) || isFeasible(problem, x)) return {std::move(x)};
    return {};
  }

 private:
  void run() {
    // SYMPHONY's own handler would ask on standard input whether to stop, and what it counted
    // there stays for later solves.
    c_count = 0;
    const StopOnInterrupt stop([] { c_count = 1; });
    if (problem.integerColumns.empty()) {
      osiSolver.initialSolve();
    } else {
      osiSolver.branchAndBound();
    }
  }

  /// Whether a value is below SYMPHONY's infinity, beyond which it stands for an infinite one.
  bool isFinite(double value) const { return std::abs(value) < osiSolver.getInfinity(); }
  bool isFinite(std::span<const double> x) const {
    return std::ranges::all_of(x, [&](double value) { return isFinite(value); });
  }

  /// SYMPHONY can leave a column without cost at an infinite bound in a point it calls optimal,
  /// and can call a point beyond its infinity optimal where the problem is unbounded.
  /// Such a bound becomes finite, far beyond every finite number of the problem, for a second
  /// solve. That one's point proves the optimum where it is finite and reaches the objective of
  /// the first; where it falls short, the first lay beyond every finite point, a claim of a ray
  /// that the check of verdicts proves or not; without a finite point there is no verdict.
  void solveWithFiniteBounds(LinearSolution& solution) {
    const double farOut = 1e6 * (1 + largestBound());
    const double optimum = osiSolver.getObjValue();
    const std::vector<double> x = solution.values;
    for (int j = 0; j < problem.columnCount(); ++j) {
      if (isFinite(x[j])) continue;
      const double lower = problem.columnLower[j];
      const double upper = problem.columnUpper[j];
      if (x[j] > 0) osiSolver.setColUpper(j, std::max(lower, 0.0) + farOut);
      if (x[j] < 0) osiSolver.setColLower(j, std::min(upper, 0.0) - farOut);
    }
    run();
    solution.status = status();
    solution.values = copyOf(osiSolver.getColSolution(), problem.columnCount());
    const bool reached =
        std::abs(osiSolver.getObjValue() - optimum) <= 1e-7 * (1 + std::abs(optimum));
    osiSolver.setColLower(problem.columnLower.data());
    osiSolver.setColUpper(problem.columnUpper.data());
    if (!solution.status.is(Verdict::optimal) || !isFinite(solution.values)) {
      solution.status = {Verdict::other, "SYMPHONY gave no finite point"};
    } else if (!reached) {
      solution.status = LinearSolution::kUnbounded;
    }
  }

  /// The largest finite bound of a column or row, in size.
  double largestBound() const {
    double largest = 0;
    for (const auto* bounds :
         {&problem.columnLower, &problem.columnUpper, &problem.rowLower, &problem.rowUpper}) {
      for (const double bound : *bounds) {
        if (LinearProblem::isBound(bound)) largest = std::max(largest, std::abs(bound));
      }
    }
    return largest;
  }

  /// The status of the last solve, from SYMPHONY's own codes (sym_get_status). A stop at a limit
  /// is "other", as with the other libraries that Osi reads, with its point.
  SolutionStatus status() const {
    switch (sym_get_status(osiSolver.getSymphonyEnvironment())) {
      case TM_OPTIMAL_SOLUTION_FOUND:
      case PREP_OPTIMAL_SOLUTION_FOUND:
        return LinearSolution::kOptimal;
      case TM_NO_SOLUTION:
      case PREP_NO_SOLUTION:
        return LinearSolution::kInfeasible;
      case TM_UNBOUNDED:
        return LinearSolution::kUnbounded;
      case TM_TIME_LIMIT_EXCEEDED:
        return LinearSolution::kTimeLimit;
      case TM_NODE_LIMIT_EXCEEDED:
        return LinearSolution::kNodeLimit;
      case TM_ITERATION_LIMIT_EXCEEDED:
        return LinearSolution::kIterationLimit;
      case TM_TARGET_GAP_ACHIEVED:
        return {Verdict::other, "gap limit reached"};
      case TM_FOUND_FIRST_FEASIBLE:
        return {Verdict::other, "first feasible point found"};
      case TM_SIGNAL_CAUGHT:
        return LinearSolution::kStoppedByUser;
      default:
        return LinearSolution::kAbandoned;
    }
  }
};

}  // namespace

std::unique_ptr<LinearBackend> makeSymphonyBackend(const LinearProblem& problem) {
  return std::make_unique<SymphonyBackend>(problem);
}

}  // namespace qv
