#pragma once

#include <IpIpoptApplication.hpp>

#include "solvers/DefaultSolver.h"
#include "solvers/nonlinear/IpoptProblem.h"

namespace qv {

/// The driver of Ipopt. Every solve also reads "ipopt.opt" from the working directory, if it
/// exists.
class IpoptSolver : public DefaultSolver {
 public:
  Ipopt::SmartPtr<IpoptProblem> nlp;
  Ipopt::SmartPtr<Ipopt::IpoptApplication> app;

  void solve() override;
  void buildSolverInstance() override;
  void setSolverOptions() override;

  /// Lists the instance on standard output.
  void dataEchoCheck();
};

}  // namespace qv
