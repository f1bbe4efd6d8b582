#pragma once

#include "solvers/NlpAdapter.h"

namespace qv {

class QVResult;

/// A continuous instance as Ipopt sees it. The final point goes into `result`.
class IpoptProblem : public NlpAdapter<Ipopt::TNLP> {
 public:
  IpoptProblem(QVInstance& instance, const QVOption* options, QVResult& result);

  /// Makes Ipopt maximize, through a negative factor. It asks only under "user-scaling".
  bool get_scaling_parameters(Number& obj_scaling, bool& use_x_scaling, Index n, Number* x_scaling,
                              bool& use_g_scaling, Index m, Number* g_scaling) override;

  void finalize_solution(Ipopt::SolverReturn status, Index n, const Number* x, const Number* z_L,
                         const Number* z_U, Index m, const Number* g, const Number* lambda,
                         Number obj_value, const Ipopt::IpoptData* ip_data,
                         Ipopt::IpoptCalculatedQuantities* ip_cq) override;

 private:
  void examineInstance() override;

  QVResult& result_;
};

}  // namespace qv
