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
#include "solvers/OsiBackend.h"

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
    // Asked to maximize an integer program, SYMPHONY can stop at a worse point and call it
    // optimal, so it always minimizes: the negated objective when the sense is to maximize.
    if (problem.sense < 0) {
      osiSolver.setObjSense(1);
      for (int j = 0; j < problem.columnCount(); ++j) {
        osiSolver.setObjCoeff(j, -problem.objective[j]);
      }
    }
    // It can return a point outside a ranged row and call it optimal, and call an integer program
    // with a row without bounds infeasible.
    splitRangedRows();
    emptyFreeRows();
    fixIndependentIntegers();
    // It ends in a segmentation fault on an integer program of one column; a second one, fixed at
    // 0 and in no row, comes after the problem's and shows nowhere.
    if (problem.columnCount() == 1 && !problem.integerColumns.empty()) {
      osiSolver.addCol(CoinPackedVector(), 0, 0, 0);
    }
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
    if (solution.status == LinearSolution::kUnbounded && !hasFeasiblePoint()) {
      solution.status = LinearSolution::kInfeasible;
    }
    return solution;
  }

 private:
  void run() {
    if (problem.integerColumns.empty()) {
      osiSolver.initialSolve();
    } else {
      osiSolver.branchAndBound();
    }
  }

  /// SYMPHONY can call a problem unbounded that has a ray along which the objective improves but no
  /// feasible point. Without an objective there is no such ray, and it tells whether there is one.
  bool hasFeasiblePoint() {
    for (int j = 0; j < osiSolver.getNumCols(); ++j) osiSolver.setObjCoeff(j, 0);
    run();
    return !osiSolver.isProvenPrimalInfeasible();
  }

  /// SYMPHONY divides by zero on an integer column with bounds 0 and 1 (or -1 and 0) that enters
  /// no row. Such a column takes its best value whatever the others do, and is fixed there: a bound
  /// that its objective pulls it to, else the value nearest to 0. One pulled to an infinite bound
  /// comes fixed already (LinearProblem::fixRunawayColumns); bounds without an integer between
  /// them are left to SYMPHONY.
  void fixIndependentIntegers() {
    std::vector<std::pair<int, double>> fixed;
    const CoinPackedMatrix& byColumn = *osiSolver.getMatrixByCol();  // gone with a change
    for (const int j : problem.integerColumns) {
      const double lower = problem.columnLower[j];
      const double upper = problem.columnUpper[j];
      if (byColumn.getVectorSize(j) > 0 || lower > upper) continue;
      const double cost = problem.sense * problem.objective[j];
      const double best = cost > 0 ? lower : cost < 0 ? upper : std::clamp(0.0, lower, upper);
      if (std::abs(best) < QVDBL_MAX) fixed.emplace_back(j, best);
    }
    for (const auto& [j, value] : fixed) osiSolver.setColBounds(j, value, value);
  }

  SolutionStatus status() const {
    if (osiSolver.isProvenOptimal()) return LinearSolution::kOptimal;
    if (osiSolver.isProvenPrimalInfeasible()) return LinearSolution::kInfeasible;
    // The interface's own test for this only throws.
    if (sym_get_status(osiSolver.getSymphonyEnvironment()) == TM_UNBOUNDED) {
      return LinearSolution::kUnbounded;
    }
    if (osiSolver.isIterationLimitReached()) return LinearSolution::kIterationLimit;
    return osiSolver.isAbandoned() ? LinearSolution::kAbandoned : LinearSolution::kUnknown;
  }
};

}  // namespace

std::unique_ptr<LinearBackend> makeSymphonyBackend(const LinearProblem& problem) {
  return std::make_unique<SymphonyBackend>(problem);
}

}  // namespace qv
