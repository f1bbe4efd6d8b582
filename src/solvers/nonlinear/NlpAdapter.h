#pragma once

#include <IpTNLP.hpp>
#include <string>

#include "solvers/DefaultSolver.h"

namespace qv {

/// The callbacks that Ipopt::TNLP and Bonmin::TMINLP, the two possible interfaces, have in common.
/// They translate between the library's arrays and the instance, which does all the arithmetic.
/// Without an objective, its value and gradient are 0.
template <class Interface>
class NlpAdapter : public Interface {
 public:
  using Index = Ipopt::Index;
  using Number = Ipopt::Number;

  QVInstance& instance;
  /// May be null. Its initial values go into the starting point.
  const QVOption* options;
  /// The message of the last exception that left a callback.
  std::string errorMessage;
  /// The library sees the objective times this: 1 or -1.
  double objectiveSign = 1;

  bool get_nlp_info(Index& n, Index& m, Index& nnz_jac_g, Index& nnz_h_lag,
                    Ipopt::TNLP::IndexStyleEnum& index_style) override;
  bool get_bounds_info(Index n, Number* x_l, Number* x_u, Index m, Number* g_l,
                       Number* g_u) override;
  bool get_starting_point(Index n, bool init_x, Number* x, bool init_z, Number* z_L, Number* z_U,
                          Index m, bool init_lambda, Number* lambda) override;
  bool eval_f(Index n, const Number* x, bool new_x, Number& obj_value) override;
  bool eval_grad_f(Index n, const Number* x, bool new_x, Number* grad_f) override;
  bool eval_g(Index n, const Number* x, bool new_x, Index m, Number* g) override;
  bool eval_jac_g(Index n, const Number* x, bool new_x, Index m, Index nele_jac, Index* iRow,
                  Index* jCol, Number* values) override;
  bool eval_h(Index n, const Number* x, bool new_x, Number obj_factor, Index m,
              const Number* lambda, bool new_lambda, Index nele_hess, Index* iRow, Index* jCol,
              Number* values) override;

 protected:
  /// `startErrorText` is printed when an initial value is refused.
  NlpAdapter(QVInstance& instance, const QVOption* options, const char* startErrorText)
      : instance(instance), options(options), startErrorText_(startErrorText) {}

  /// The first step of get_nlp_info. Throws ErrorClass for an instance that the library cannot
  /// take.
  virtual void examineInstance() = 0;

  /// Keeps the message of an exception on its way into the library, which would lose it.
  template <class Callback>
  bool noteFailureOf(Callback callback) {
    try {
      return callback();
    } catch (...) {
      errorMessage = currentErrorMessage();
      throw;
    }
  }

 private:
  /// Whether the instance has yet to hear of the point, also from callbacks that did not need it.
  bool takeNewPoint(bool new_x);

  const char* startErrorText_;
  bool pointIsNew_ = true;
};

/// Throws ErrorClass for semicontinuous, semiinteger and string variables.
void refuseUnknownVariableTypes(QVInstance& instance);

}  // namespace qv
