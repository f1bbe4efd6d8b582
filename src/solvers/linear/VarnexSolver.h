#pragma once

#include <memory>

#include "solvers/DefaultSolver.h"
#include "solvers/linear/LinearBackend.h"
#include "solvers/linear/ProblemChanges.h"

namespace qv {

/// The driver of the linear and mixed-integer solvers. `solverName` is "clp", "cbc", "vol", "dylp"
/// or "symphony"; an empty one becomes "cbc" for an instance with integers and "clp" otherwise.
class VarnexSolver : public DefaultSolver {
 public:
  void solve() override;
  void buildSolverInstance() override;
  void setSolverOptions() override;

  /// Lists the instance on standard output.
  void dataEchoCheck();

 private:
  void refuseUnsuitableInstance();
  void setOsiParameters();
  /// The library's solution of the user's problem, with its verdict checked on that problem; a
  /// verdict that fails the check gets one more solve with the library's conservative settings,
  /// and is "other" where that fails too.
  LinearSolution checkedSolution();
  void writeResult(const LinearSolution& solution, double cpuSeconds);

  /// The user's problem.
  LinearProblem problem_;
  /// What the library takes instead.
  std::unique_ptr<ProblemChanges> changes_;
  std::unique_ptr<LinearBackend> backend_;
};

}  // namespace qv
