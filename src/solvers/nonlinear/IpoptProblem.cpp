#include "solvers/nonlinear/IpoptProblem.h"

#include <cstdio>
#include <vector>

#include "common/ErrorClass.h"
#include "common/Version.h"
#include "result/QVResult.h"
#include "solvers/InstanceTraits.h"
#include "solvers/Interruption.h"
#include "solvers/ResultParts.h"

namespace qv {
namespace {

struct Ending {
  Ipopt::SolverReturn code;
  bool hasPoint;
  SolutionStatus status;
};

constexpr Ending kEndings[] = {
    {Ipopt::SUCCESS,
     true,
     {Verdict::locallyOptimal,
      "SUCCESS[IPOPT]: Algorithm terminated normally at a locally optimal point, satisfying the "
      "convergence tolerances."}},
    {Ipopt::MAXITER_EXCEEDED,
     true,
     {Verdict::other, "MAXITER_EXCEEDED[IPOPT]: Maximum number of iterations exceeded."}},
    {Ipopt::STOP_AT_TINY_STEP,
     true,
     {Verdict::other, "STOP_AT_TINY_STEP[IPOPT]: Algorithm proceeds with very little progress."}},
    {Ipopt::STOP_AT_ACCEPTABLE_POINT,
     true,
     {Verdict::locallyOptimal,
      "STOP_AT_ACCEPTABLE_POINT[IPOPT]: Algorithm stopped at a point that was converged, not to "
      "_desired_ tolerances, but to _acceptable_ tolerances"}},
    {Ipopt::LOCAL_INFEASIBILITY,
     false,
     {Verdict::infeasible,
      "LOCAL_INFEASIBILITY[IPOPT]: Algorithm converged to a point of local infeasibility. Problem "
      "may be infeasible."}},
    {Ipopt::USER_REQUESTED_STOP,
     false,
     {Verdict::error,
      "USER_REQUESTED_STOP[IPOPT]: The user call-back function  intermediate_callback returned "
      "false, i.e., the user code requested a premature termination of the optimization."}},
    {Ipopt::DIVERGING_ITERATES,
     false,
     {Verdict::unbounded, "DIVERGING_ITERATES[IPOPT]: It seems that the iterates diverge."}},
    {Ipopt::RESTORATION_FAILURE,
     false,
     {Verdict::error,
      "RESTORATION_FAILURE[IPOPT]: Restoration phase failed, algorithm doesn't know how to "
      "proceed."}},
    {Ipopt::ERROR_IN_STEP_COMPUTATION,
     false,
     {Verdict::error,
      "ERROR_IN_STEP_COMPUTATION[IPOPT]: An unrecoverable error occurred while IPOPT tried to "
      "compute the search direction."}},
    {Ipopt::INVALID_NUMBER_DETECTED,
     false,
     {Verdict::error,
      "INVALID_NUMBER_DETECTED[IPOPT]: Algorithm received an invalid number (such as NaN or Inf) "
      "from the NLP; see also option check_derivatives_for_naninf."}},
    {Ipopt::INTERNAL_ERROR,
     false,
     {Verdict::error,
      "INTERNAL_ERROR[IPOPT]: An unknown internal error occurred. Please contact the IPOPT authors "
      "through the mailing list."}},
};

Ending endingOf(Ipopt::SolverReturn code) {
  for (const Ending& ending : kEndings) {
    if (ending.code == code) return ending;
  }
  return {code,
          false,
          {Verdict::other, "OTHER[IPOPT]: other unknown solution status from Ipopt solver"}};
}

}  // namespace

IpoptProblem::IpoptProblem(QVInstance& instance, const QVOption* options, QVResult& result)
    : NlpAdapter(instance, options,
                 "Error in IpoptProblem::get_starting_point (QVIpoptSolver, line 247)"),
      result_(result) {}

void IpoptProblem::examineInstance() {
  if (hasIntegers(instance)) {
    throw ErrorClass("Ipopt does not solve integer programs -- please try Bonmin or Couenne");
  }
  refuseUnknownVariableTypes(instance);
}

bool IpoptProblem::get_scaling_parameters(Number& obj_scaling, bool& use_x_scaling, Index /*n*/,
                                          Number* /*x_scaling*/, bool& use_g_scaling, Index /*m*/,
                                          Number* /*g_scaling*/) {
  obj_scaling = isMaximization(instance) ? -1 : 1;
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
  return !interrupted();
}

void IpoptProblem::finalize_solution(Ipopt::SolverReturn status, Index n, const Number* x,
                                     const Number* z_L, const Number* z_U, Index m,
                                     const Number* /*g*/, const Number* lambda,
                                     Number /*obj_value*/, const Ipopt::IpoptData* /*ip_data*/,
                                     Ipopt::IpoptCalculatedQuantities* /*ip_cq*/) {
  noteFailureOf([&] {
    const bool pointGiven = x || n == 0;
    const std::span<const double> point(x, pointGiven ? n : 0);
    if (pointGiven && hasObjective(instance)) {
      std::printf("\nObjective value f(x*) = %e\n", objectiveAt(instance, point));
    }
    result_.setSolverInvoked("Varnex Ipopt");
    result_.setServiceName(QVgetVersionInfo());
    beginResult(result_, instance);
    result_.setGeneralMessage("Ipopt solver finishes to the end.");

    const Ending ending = endingOf(status);
    setStatus(result_, ending.status);
    if (!ending.hasPoint) warnOfNoVariables(result_);
    if (ending.hasPoint && pointGiven) setPoint(result_, instance, point);
    if (ending.hasPoint && lambda && m > 0) {
      std::vector<double> duals(m);
      for (Index i = 0; i < m; ++i) duals[i] = -objectiveSign * lambda[i];
      result_.setDualVariableValuesDense(0, duals);
    }
    if (status == Ipopt::SUCCESS && n > 0) {
      std::vector<double> reducedCosts(n);
      for (Index j = 0; j < n; ++j) reducedCosts[j] = objectiveSign * (z_L[j] - z_U[j]);
      setReducedCosts(result_, reducedCosts);
    }
    return result_.setGeneralStatusType("normal");
  });
}

}  // namespace qv
