#pragma once

#include <BonTMINLP.hpp>
#include <map>
#include <vector>

#include "solvers/nonlinear/NlpAdapter.h"

namespace qv {

/// An instance as Bonmin sees it: always a minimization, of the negated objective if need be.
class BonminProblem : public NlpAdapter<Bonmin::TMINLP> {
 public:
  /// What the library said at the end of its last run.
  SolverReturn lastSolveStatus = MINLP_ERROR;
  /// The library's option print_solution.
  bool printSolution = false;

  BonminProblem(QVInstance& instance, const QVOption* options);

  struct Bounds {
    double lower;
    double upper;
  };
  /// Bounds that the library takes in place of the instance's, by variable, where the driver has
  /// changed the problem.
  std::map<int, Bounds> changedBounds;

  /// Those of every adapter, and those of `changedBounds`.
  bool get_bounds_info(Index n, Number* x_l, Number* x_u, Index m, Number* g_l,
                       Number* g_u) override;

  bool get_scaling_parameters(Number& obj_scaling, bool& use_x_scaling, Index n, Number* x_scaling,
                              bool& use_g_scaling, Index m, Number* g_scaling) override;
  bool get_variables_types(Index n, VariableType* var_types) override;
  bool get_variables_linearity(Index n, Ipopt::TNLP::LinearityType* var_types) override;
  bool get_constraints_linearity(Index m, Ipopt::TNLP::LinearityType* const_types) override;
  void finalize_solution(SolverReturn status, Index n, const Number* x, Number obj_value) override;

  const BranchingInfo* branchingInfo() const override { return nullptr; }
  const SosInfo* sosConstraints() const override { return nullptr; }

 private:
  void examineInstance() override;
};

}  // namespace qv
