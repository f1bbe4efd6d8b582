#pragma once

#include <IpTNLP.hpp>
#include <map>
#include <span>
#include <string>
#include <vector>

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

  /// Whether the bounds alone prove the problem infeasible: a variable whose bounds cross, or a
  /// linear row whose variables are all fixed and whose value is outside its bounds. Ipopt would
  /// return a point outside the bounds and call it optimal, or fail.
  bool boundsProveInfeasible() const { return boundsProveInfeasible_; }

  bool get_nlp_info(Index& n, Index& m, Index& nnz_jac_g, Index& nnz_h_lag,
                    Ipopt::TNLP::IndexStyleEnum& index_style) override;
  /// Those of the instance, except that a linear row whose variables are all fixed, and which
  /// holds, has none: Ipopt takes it without its fixed variables, and fails on an equality of
  /// nothing, or returns a wrong point. Nor has a linear row that is a multiple of an earlier
  /// one, which takes the bounds of both: Ipopt fails where such equalities outnumber the
  /// variables, and goes astray along them where they do not.
  bool get_bounds_info(Index n, Number* x_l, Number* x_u, Index m, Number* g_l,
                       Number* g_u) override;
  bool get_starting_point(Index n, bool init_x, Number* x, bool init_z, Number* z_L, Number* z_U,
                          Index m, bool init_lambda, Number* lambda) override;
  /// Moves the multiplier of a row that took the bounds of a multiple of it to that multiple,
  /// where the bound it pushes against is the multiple's: then they are the multipliers of the
  /// instance's rows. A multiplier pushes against an upper bound where its product with
  /// `upperSign` is positive: -1 where Ipopt maximized through a negative factor.
  void restoreRowMultipliers(std::span<double> lambda, double upperSign = 1) const;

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
      : instance(instance), options(options), startErrorText_(startErrorText) {
    examineBounds();
  }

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
  void examineBounds();

  /// Gives the bounds of each linear row that is a multiple of an earlier one to that one.
  void mergeMultipleRows(std::span<double> rowLower, std::span<double> rowUpper);

  /// The rows whose bounds the library does not see.
  std::vector<int> rowsThatHold_;
  /// A row that takes the bounds of its multiples, and the rows and factors (multiple = factor
  /// times row) that its bounds come from.
  struct MergedRow {
    double lower;
    double upper;
    int lowerRow;
    double lowerFactor;
    int upperRow;
    double upperFactor;
  };
  std::map<int, MergedRow> mergedRows_;
  bool boundsProveInfeasible_ = false;

  const char* startErrorText_;
  bool pointIsNew_ = true;
};

/// Throws ErrorClass for semicontinuous, semiinteger and string variables.
void refuseUnknownVariableTypes(QVInstance& instance);

}  // namespace qv
