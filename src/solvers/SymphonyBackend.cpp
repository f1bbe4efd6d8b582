#include <symphony.h>

#include <OsiSymSolverInterface.hpp>
#include <cstdio>
#include <sstream>

#include "common/ErrorClass.h"
#include "option/SolverOptions.h"
#include "solvers/OsiBackend.h"

namespace qv {
namespace {

/// SYMPHONY joins a parameter's name and value in a buffer of 256 bytes, unchecked.
constexpr std::size_t kLongestParameter = 250;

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
    if (std::sscanf(word.c_str(), "%i", &whole) == 1) return;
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
    // It can return a point outside a ranged row and call it optimal.
    splitRangedRows();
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
    if (problem.integerColumns.empty()) {
      osiSolver.initialSolve();
    } else {
      osiSolver.branchAndBound();
    }
    LinearSolution solution;
    solution.status = status();
    solution.values = copyOf(osiSolver.getColSolution(), problem.columnCount());
    return solution;
  }

 private:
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
