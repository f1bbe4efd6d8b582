/*
 * Connects a continuous instance to Ipopt's callbacks and keeps what a run ends with. During a
 * run, the scaling callback may record the objective's factor and the iteration callback can stop
 * the solve. The final callback uses that factor on the row multipliers and stores everything in
 * `ending` for the driver to judge.
 */
#include "solvers/nonlinear/IpoptProblem.h"

#include "common/ErrorClass.h"
#include "solvers/InstanceTraits.h"
#include "solvers/InterruptionWatch.h"

namespace qv {

IpoptProblem::IpoptProblem(QVInstance& instance, const QVOption* options)
    : NlpAdapter(instance, options,
                 "Error in IpoptProblem::get_starting_point (QVIpoptSolver, line 247)") {}

void IpoptProblem::examineInstance() {
  if (hasIntegers(instance)) {
    throw ErrorClass("Ipopt does not solve integer programs -- please try Bonmin or Couenne");
  }
  refuseUnknownVariableTypes(instance);
}

bool IpoptProblem::get_scaling_parameters(Number& obj_scaling, bool& use_x_scaling, Index /*n*/,
                                          Number* /*x_scaling*/, bool& use_g_scaling, Index /*m*/,
                                          Number* /*g_scaling*/) {
  // Ipopt minimizes the scaled objective, so with -1 a maximum of 5 is sought as a minimum of -5.
  obj_scaling = objectiveScaling_ = isMaximization(instance) ? -1 : 1;
  // With both flags false, the scaling arrays can stay unwritten.
  use_x_scaling = use_g_scaling = false;
  return true;
}

bool IpoptProblem::intermediate_callback(Ipopt::AlgorithmMode /*mode*/, Index /*iter*/,
                                         Number /*obj_value*/, Number /*inf_pr*/, Number /*inf_du*/,
                                         Number /*mu*/, Number /*d_norm*/,
                                         Number /*regularization_size*/, Number /*alpha_du*/,
                                         Number /*alpha_pr*/, Index /*ls_trials*/,
                                         const Ipopt::IpoptData* /*ip_data*/,
                                         Ipopt::IpoptCalculatedQuantities* /*ip_cq*/) {
  // False makes Ipopt end with USER_REQUESTED_STOP, which the driver reports as an error without a
  // second run.
  return !interrupted();
}

void IpoptProblem::finalize_solution(Ipopt::SolverReturn status, Index n, const Number* x,
                                     const Number* z_L, const Number* z_U, Index m,
                                     const Number* /*g*/, const Number* lambda,
                                     Number /*obj_value*/, const Ipopt::IpoptData* /*ip_data*/,
                                     Ipopt::IpoptCalculatedQuantities* /*ip_cq*/) {
  // Replaces any earlier ending; vectors whose arrays are null stay empty, which the driver
  // notices by their size.
  IpoptEnding& end = ending.emplace(IpoptEnding{status, {}, {}, {}});
  if (x) end.x.assign(x, x + n);
  if (lambda) {
    end.rowMultipliers.assign(lambda, lambda + m);
    restoreRowMultipliers(end.rowMultipliers, objectiveScaling_);
  }
  // The next run asks for the factor again where it has one.
  objectiveScaling_ = 1;
  if (z_L && z_U) {
    end.boundMultipliers.resize(n);
    // Both multipliers are nonnegative, so the sign tells the bound: 3 - 0 = 3 at a lower one, 0 -
    // 2 = -2 at an upper one.
    for (Index j = 0; j < n; ++j) end.boundMultipliers[j] = z_L[j] - z_U[j];
  }
}

}  // namespace qv
