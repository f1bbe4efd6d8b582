#pragma once

#include <vector>

#include "common/Numbers.h"
#include "solvers/linear/LinearBackend.h"

namespace qv {

/// The count values that an Osi getter points to, or as many zeros when it has none.
inline std::vector<double> copyOf(const double* values, int count) {
  return values ? std::vector<double>(values, values + count) : std::vector<double>(count);
}

/// What the libraries with an Osi interface have in common: loading and settings.
template <class Interface>
class OsiBackend : public LinearBackend {
 public:
  explicit OsiBackend(const LinearProblem& problem) : problem(problem) { load(); }

  void setHintParam(OsiHintParam key, bool yes, OsiHintStrength strength) override {
    osiSolver.setHintParam(key, yes, strength, nullptr);
  }
  void setStrParam(OsiStrParam key, const std::string& value) override {
    osiSolver.setStrParam(key, value);
  }
  void setDblParam(OsiDblParam key, double value) override { osiSolver.setDblParam(key, value); }
  void setIntParam(OsiIntParam key, int value) override { osiSolver.setIntParam(key, value); }
  void setColSolution(std::span<const double> start) override {
    osiSolver.setColSolution(start.data());
  }

 protected:
  /// Loads the problem afresh, without a solution or basis of an earlier solve.
  void load() {
    osiSolver.loadProblem(problem.packedMatrix, problem.columnLower.data(),
                          problem.columnUpper.data(), problem.objective.data(),
                          problem.rowLower.data(), problem.rowUpper.data());
    osiSolver.setObjSense(problem.sense);
    for (const int column : problem.integerColumns) osiSolver.setInteger(column);
  }

  const LinearProblem& problem;
  Interface osiSolver;
};

}  // namespace qv
