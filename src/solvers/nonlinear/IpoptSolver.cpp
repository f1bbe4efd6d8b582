#include "solvers/nonlinear/IpoptSolver.h"

#include "common/ErrorClass.h"
#include "common/Text.h"
#include "solvers/DataEcho.h"
#include "solvers/InstanceTraits.h"
#include "solvers/Interruption.h"
#include "solvers/TypedOption.h"

namespace qv {

void IpoptSolver::buildSolverInstance() {
  buildStage(OnFailure::announce, [&] {
    refuseUndefinedNumbers(*instance);
    nlp = new IpoptProblem(*instance, options, result);
    app = new Ipopt::IpoptApplication(true, false);
  });
}

void IpoptSolver::setSolverOptions() {
  optionStage([&] {
    Ipopt::OptionsList& list = *app->Options();
    list.SetIntegerValue("print_level", 0);
    list.SetIntegerValue("max_iter", 20000);
    list.SetNumericValue("bound_relax_factor", 0, true, true);
    list.SetStringValue("mu_strategy", "adaptive", true, true);
    list.SetStringValue("check_derivatives_for_naninf", "yes");
    if (!isNonlinear(*instance)) list.SetStringValue("hessian_constant", "yes", true, true);
    if (isMaximization(*instance)) list.SetStringValue("nlp_scaling_method", "user-scaling");

    nlp->options = options;
    for (const SolverOption* option : solverOptionsFor("ipopt")) {
      setTypedOption(list, option->name, *option);
    }
  });
}

void IpoptSolver::solve() {
  solveStage([&] {
    app->Initialize("ipopt.opt");

    // Under a scaling of the user's choice Ipopt would never ask for the factor -1, and minimize.
    std::string scaling;
    app->Options()->GetStringValue("nlp_scaling_method", scaling, "");
    nlp->objectiveSign = isMaximization(*instance) && toLower(scaling) != "user-scaling" ? -1 : 1;

    nlp->errorMessage.clear();
    app->RethrowNonIpoptException(false);
    const StopOnInterrupt stoppable;  // through the adapter's intermediate_callback
    if (app->OptimizeTNLP(GetRawPtr(nlp)) < Ipopt::Restoration_Failed) {
      throw ErrorClass("Ipopt FAILED TO SOLVE THE PROBLEM: " + nlp->errorMessage);
    }
  });
}

void IpoptSolver::dataEchoCheck() {
  echoInstance(*instance);
  echoCoefficients(*instance);
}

}  // namespace qv
