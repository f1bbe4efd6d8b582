#include "solvers/nonlinear/NlpAdapter.h"

#include <BonTMINLP.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "common/ErrorClass.h"
#include "solvers/InstanceTraits.h"
#include "solvers/StartingPoint.h"

namespace qv {
namespace {

/// Away from 0 and 1, where many functions or their derivatives are not defined.
constexpr double kDefaultStart = 1.7171;

template <class T>
std::span<T> arrayOf(T* first, int count) {
  return {first, first ? static_cast<std::size_t>(count) : 0};
}

/// Derivatives are handed on only where they are numbers: MUMPS, which factors the system that
/// they make, writes out of its arrays on one with NaN (x^1.5 where x < 0).
bool allFinite(std::span<const double> values) {
  return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}

}  // namespace

void refuseUnknownVariableTypes(QVInstance& instance) {
  if (hasSemiVariables(instance) || instance.getNumberOfStringVariables() > 0) {
    throw ErrorClass("variable type not yet implemented");
  }
}

template <class Interface>
bool NlpAdapter<Interface>::takeNewPoint(bool new_x) {
  return std::exchange(pointIsNew_, false) || new_x;
}

template <class Interface>
bool NlpAdapter<Interface>::get_nlp_info(Index& n, Index& m, Index& nnz_jac_g, Index& nnz_h_lag,
                                         Ipopt::TNLP::IndexStyleEnum& index_style) {
  return noteFailureOf([&] {
    examineInstance();
    n = instance.getVariableNumber();
    m = instance.getConstraintNumber();
    instance.initForAlgDiff();
    instance.useExpressionTreesForFunctionValues = true;
    nnz_jac_g = instance.getJacobianSparsityPattern().valueCount();
    nnz_h_lag = isNonlinear(instance) ? instance.getADSparsityHessian() : 0;
    index_style = Ipopt::TNLP::C_STYLE;
    return true;
  });
}

template <class Interface>
bool NlpAdapter<Interface>::get_bounds_info(Index /*n*/, Number* x_l, Number* x_u, Index /*m*/,
                                            Number* g_l, Number* g_u) {
  std::ranges::copy(instance.getVariableLowerBounds(), x_l);
  std::ranges::copy(instance.getVariableUpperBounds(), x_u);
  std::ranges::copy(instance.getConstraintLowerBounds(), g_l);
  std::ranges::copy(instance.getConstraintUpperBounds(), g_u);
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < sizeOf(types); ++j) {
    if (types[j] != 'C') tightenToIntegers(types[j], x_l[j], x_u[j]);
  }
  return true;
}

template <class Interface>
bool NlpAdapter<Interface>::get_starting_point(Index n, bool /*init_x*/, Number* x, bool init_z,
                                               Number* z_L, Number* z_U, Index m, bool init_lambda,
                                               Number* lambda) {
  if (init_z) {
    std::ranges::fill(arrayOf(z_L, n), 0);
    std::ranges::fill(arrayOf(z_U, n), 0);
  }
  if (init_lambda) std::ranges::fill(arrayOf(lambda, m), 0);
  try {
    if (x) fillStartingPoint(instance, options, kDefaultStart, arrayOf(x, n));
  } catch (const ErrorClass&) {
    std::cout << startErrorText_ << "\n\n" << std::endl;
  }
  return true;
}

template <class Interface>
bool NlpAdapter<Interface>::eval_f(Index n, const Number* x, bool new_x, Number& obj_value) {
  return noteFailureOf([&] {
    const auto values =
        instance.calculateAllObjectiveFunctionValues(arrayOf(x, n), takeNewPoint(new_x));
    obj_value = values.empty() ? 0 : objectiveSign * values[0];
    return !QVIsnan(obj_value);
  });
}

template <class Interface>
bool NlpAdapter<Interface>::eval_grad_f(Index n, const Number* x, bool new_x, Number* grad_f) {
  return noteFailureOf([&] {
    if (!hasObjective(instance)) {
      pointIsNew_ |= new_x;
      std::fill_n(grad_f, n, 0);
      return true;
    }
    const auto gradient =
        instance.calculateObjectiveFunctionGradient(arrayOf(x, n), -1, takeNewPoint(new_x));
    for (Index j = 0; j < n; ++j) grad_f[j] = objectiveSign * gradient[j];
    return allFinite(arrayOf(grad_f, n));
  });
}

template <class Interface>
bool NlpAdapter<Interface>::eval_g(Index n, const Number* x, bool new_x, Index m, Number* g) {
  return noteFailureOf([&] {
    const auto values =
        instance.calculateAllConstraintFunctionValues(arrayOf(x, n), takeNewPoint(new_x));
    for (Index i = 0; i < m; ++i) {
      if (QVIsnan(values[i])) return false;
      g[i] = values[i];
    }
    return true;
  });
}

template <class Interface>
bool NlpAdapter<Interface>::eval_jac_g(Index n, const Number* x, bool new_x, Index m,
                                       Index nele_jac, Index* iRow, Index* jCol, Number* values) {
  return noteFailureOf([&] {
    if (values) {
      const SparseJacobianMatrix& jacobian = instance.calculateAllConstraintFunctionGradients(
          arrayOf(x, n), {}, {}, takeNewPoint(new_x), 1);
      std::copy_n(jacobian.values.begin(), nele_jac, values);
      return allFinite(arrayOf(values, nele_jac));
    }
    if (iRow) {
      const SparseJacobianMatrix& pattern = instance.getJacobianSparsityPattern();
      for (Index i = 0; i < m; ++i) {
        std::fill(iRow + pattern.starts[i], iRow + pattern.starts[i + 1], i);
      }
      std::copy_n(pattern.indexes.begin(), nele_jac, jCol);
    }
    return true;
  });
}

template <class Interface>
bool NlpAdapter<Interface>::eval_h(Index n, const Number* x, bool new_x, Number obj_factor, Index m,
                                   const Number* lambda, bool /*new_lambda*/, Index nele_hess,
                                   Index* iRow, Index* jCol, Number* values) {
  return noteFailureOf([&] {
    if (nele_hess == 0) {
      pointIsNew_ |= new_x;
    } else if (values) {
      // The instance gives further objectives the multiplier 0.
      const double objectiveMultipliers[] = {objectiveSign * obj_factor};
      const SparseHessianMatrix* hessian = instance.calculateLagrangianHessian(
          arrayOf(x, n), objectiveMultipliers, arrayOf(lambda, m), takeNewPoint(new_x), 2);
      std::copy_n(hessian->values.begin(), nele_hess, values);
      return allFinite(arrayOf(values, nele_hess));
    } else {
      // The instance has the upper triangle, the library wants the lower.
      const SparseHessianMatrix* pattern = instance.getLagrangianHessianSparsityPattern();
      std::copy_n(pattern->columns.begin(), nele_hess, iRow);
      std::copy_n(pattern->rows.begin(), nele_hess, jCol);
    }
    return true;
  });
}

template class NlpAdapter<Ipopt::TNLP>;
template class NlpAdapter<Bonmin::TMINLP>;

}  // namespace qv
