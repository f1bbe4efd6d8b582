#pragma once

#include <optional>
#include <vector>

#include "solvers/nonlinear/NlpAdapter.h"

namespace qv {

/// Where Ipopt ended, as it told the adapter: the point and multipliers of the problem that it
/// was given, in its own convention (see KktPoint.h).
struct IpoptEnding {
  Ipopt::SolverReturn status;
  std::vector<double> x;
  std::vector<double> rowMultipliers;
  /// z_L - z_U.
  std::vector<double> boundMultipliers;
};

/// A continuous instance as Ipopt sees it. The driver reads the end of each run from `ending`.
class IpoptProblem : public NlpAdapter<Ipopt::TNLP> {
 public:
  /// Set by finalize_solution; empty before it, and where the library ended without calling it.
  std::optional<IpoptEnding> ending;

  IpoptProblem(QVInstance& instance, const QVOption* options);

  /// Makes Ipopt maximize, through a negative factor. It asks only under "user-scaling".
  bool get_scaling_parameters(Number& obj_scaling, bool& use_x_scaling, Index n, Number* x_scaling,
                              bool& use_g_scaling, Index m, Number* g_scaling) override;

  /// Stops the solve once the user has asked for it with Ctrl-C.
  bool intermediate_callback(Ipopt::AlgorithmMode mode, Index iter, Number obj_value, Number inf_pr,
                             Number inf_du, Number mu, Number d_norm, Number regularization_size,
                             Number alpha_du, Number alpha_pr, Index ls_trials,
                             const Ipopt::IpoptData* ip_data,
                             Ipopt::IpoptCalculatedQuantities* ip_cq) override;

  void finalize_solution(Ipopt::SolverReturn status, Index n, const Number* x, const Number* z_L,
                         const Number* z_U, Index m, const Number* g, const Number* lambda,
                         Number obj_value, const Ipopt::IpoptData* ip_data,
                         Ipopt::IpoptCalculatedQuantities* ip_cq) override;

 private:
  void examineInstance() override;

  /// The factor of the objective in the run under way, which turns the signs of the multipliers
  /// that Ipopt reports.
  double objectiveScaling_ = 1;
};

}  // namespace qv
