/*
 * Answers Bonmin's callbacks about an instance: its bounds, scaling, variable types, and which
 * variables and rows are nonlinear. The base adapter supplies the instance's own bounds, and the
 * driver's changes are laid over them. At the end of a run only the status is kept here, for the
 * driver to turn into a verdict.
 */
#include "solvers/nonlinear/BonminProblem.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "solvers/InstanceTraits.h"

namespace qv {

BonminProblem::BonminProblem(QVInstance& instance, const QVOption* options)
    : NlpAdapter(instance, options, "Error in BonminProblem::get_starting_point (QVBonminSolver)") {
  // A maximization of 3 x is thus handed over as a minimization of -3 x; the driver sets the sign
  // to 0 while it searches for a mere point.
  objectiveSign = isMaximization(instance) ? -1 : 1;
}

bool BonminProblem::get_bounds_info(Index n, Number* x_l, Number* x_u, Index m, Number* g_l,
                                    Number* g_u) {
  NlpAdapter::get_bounds_info(n, x_l, x_u, m, g_l, g_u);
  // Must follow the base call, which would otherwise overwrite these bounds; each key indexes the
  // arrays directly, so it must lie in 0..n-1.
  for (const auto& [j, bounds] : changedBounds) {
    x_l[j] = bounds.lower;
    x_u[j] = bounds.upper;
  }
  return true;
}

void BonminProblem::examineInstance() {
  if (!isNonlinear(instance)) std::cout << "This is a linear program\n";
}

bool BonminProblem::get_scaling_parameters(Number& obj_scaling, bool& use_x_scaling, Index /*n*/,
                                           Number* /*x_scaling*/, bool& use_g_scaling, Index /*m*/,
                                           Number* /*g_scaling*/) {
  obj_scaling = 1;
  use_x_scaling = use_g_scaling = false;
  return true;
}

bool BonminProblem::get_variables_types(Index /*n*/, VariableType* var_types) {
  refuseUnknownVariableTypes(instance);
  // Any type but 'C' and 'B' becomes INTEGER here, so unknown ones have to be refused first.
  std::ranges::transform(instance.getVariableTypes(), var_types, [](char type) {
    if (type == 'C') return CONTINUOUS;
    return type == 'B' ? BINARY : INTEGER;
  });
  return true;
}

bool BonminProblem::get_variables_linearity(Index n, Ipopt::TNLP::LinearityType* var_types) {
  std::cout << "Initialize Nonlinear Structures\n";
  instance.initForAlgDiff();
  const std::span<const int> nonlinear = instance.getNonlinearVariableIndexes();
  std::fill_n(var_types, n, Ipopt::TNLP::LINEAR);
  for (const int j : nonlinear) {
    std::cout << "Variable Index = " << j << '\n';
    var_types[j] = Ipopt::TNLP::NON_LINEAR;
  }
  std::cout << "Number of nonlinear variables =  " << nonlinear.size() << '\n';
  return true;
}

bool BonminProblem::get_constraints_linearity(Index m, Ipopt::TNLP::LinearityType* const_types) {
  std::fill_n(const_types, m, Ipopt::TNLP::LINEAR);
  for (const int row : instance.getNonlinearExpressionTreeModIndexes()) {
    // A negative index is no row, and would write in front of the array.
    if (row < 0) continue;
    std::cout << row << '\n';
    const_types[row] = Ipopt::TNLP::NON_LINEAR;
  }
  return true;
}

void BonminProblem::finalize_solution(SolverReturn status, Index /*n*/, const Number* /*x*/,
                                      Number /*obj_value*/) {
  // The point is not copied: the driver takes it from the search's bestSolution().
  lastSolveStatus = status;
}

}  // namespace qv
