#include <symphony.h>

#include <OsiSymSolverInterface.hpp>

#include "common/ErrorClass.h"
#include "option/SolverOptions.h"
#include "solvers/OsiBackend.h"

namespace qv {
namespace {

/// SYMPHONY joins a parameter's name and value in a buffer of 256 bytes, unchecked.
constexpr std::size_t kLongestParameter = 250;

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
    const double* values = osiSolver.getColSolution();
    if (values)
      solution.values.assign(values, values + problem.columnCount());
    else
      solution.values.resize(problem.columnCount());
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
