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

/// The bounds of the instance, those of the integers narrowed to whole numbers.
void instanceBounds(QVInstance& instance, double* x_l, double* x_u, double* g_l, double* g_u) {
  std::ranges::copy(instance.getVariableLowerBounds(), x_l);
  std::ranges::copy(instance.getVariableUpperBounds(), x_u);
  std::ranges::copy(instance.getConstraintLowerBounds(), g_l);
  std::ranges::copy(instance.getConstraintUpperBounds(), g_u);
  const std::span<const char> types = instance.getVariableTypes();
  for (int j = 0; j < sizeOf(types); ++j) {
    if (types[j] != 'C') tightenToIntegers(types[j], x_l[j], x_u[j]);
  }
}

template <class Interface>
void NlpAdapter<Interface>::examineBounds() {
  const int n = instance.getVariableNumber();
  const int m = instance.getConstraintNumber();
  std::vector<double> lower(n);
  std::vector<double> upper(n);
  std::vector<double> rowLower(m);
  std::vector<double> rowUpper(m);
  instanceBounds(instance, lower.data(), upper.data(), rowLower.data(), rowUpper.data());
  for (int j = 0; j < n; ++j) {
    if (lower[j] > upper[j]) boundsProveInfeasible_ = true;
  }
  for (int i = 0; i < m; ++i) {
    if (rowLower[i] > rowUpper[i]) boundsProveInfeasible_ = true;
  }
  if (isNonlinear(instance) || boundsProveInfeasible_) return;

  // The value of each row whose variables are all fixed.
  const SparseMatrix* matrix = instance.getLinearConstraintCoefficientsInRowMajor();
  const std::span<const double> constants = instance.getConstraintConstants();
  for (int i = 0; i < m; ++i) {
    double value = i < sizeOf(constants) ? constants[i] : 0;
    bool constant = true;
    const int last = matrix ? matrix->starts[i + 1] : 0;
    for (int k = matrix ? matrix->starts[i] : 0; k < last && constant; ++k) {
      const int j = matrix->indexes[k];
      constant = lower[j] == upper[j];
      value += matrix->values[k] * lower[j];
    }
    if (!constant) continue;
    const double tolerance = 1e-8 * (1 + std::abs(value));
    if (value < rowLower[i] - tolerance || value > rowUpper[i] + tolerance) {
      boundsProveInfeasible_ = true;
      return;
    }
    rowsThatHold_.push_back(i);
  }
  mergeMultipleRows(rowLower, rowUpper);
}

template <class Interface>
void NlpAdapter<Interface>::mergeMultipleRows(std::span<double> rowLower,
                                              std::span<double> rowUpper) {
  const SparseMatrix* matrix = instance.getLinearConstraintCoefficientsInRowMajor();
  if (!matrix) return;
  const std::span<const double> constants = instance.getConstraintConstants();
  const auto constantOf = [&](int i) { return i < sizeOf(constants) ? constants[i] : 0.0; };
  // A row by its columns and its coefficients divided by the first: the same for a multiple, as
  // each quotient is the rounded value of the same fraction.
  using Shape = std::pair<std::vector<int>, std::vector<double>>;
  std::map<Shape, int> rowOfShape;
  std::vector<bool> holds(rowLower.size());
  for (const int i : rowsThatHold_) holds[i] = true;
  for (int i = 0; i < sizeOf(rowLower); ++i) {
    if (holds[i]) continue;
    std::vector<std::pair<int, double>> entries;
    for (int k = matrix->starts[i]; k < matrix->starts[i + 1]; ++k) {
      if (matrix->values[k] != 0) entries.emplace_back(matrix->indexes[k], matrix->values[k]);
    }
    if (entries.empty()) continue;
    std::ranges::sort(entries);
    Shape shape;
    for (const auto& [j, value] : entries) {
      shape.first.push_back(j);
      shape.second.push_back(value / entries.front().second);
    }
    const auto [found, isNew] = rowOfShape.try_emplace(std::move(shape), i);
    if (isNew) continue;
    // Row i is factor times row r: its bounds, less its constant, over the factor bound row r
    // less its own.
    const int r = found->second;
    double first = 0;
    for (int k = matrix->starts[r]; k < matrix->starts[r + 1] && first == 0; ++k) {
      if (matrix->indexes[k] == entries.front().first) first = matrix->values[k];
    }
    const double factor = entries.front().second / first;
    auto merged = mergedRows_.try_emplace(r, MergedRow{rowLower[r], rowUpper[r], r, 1, r, 1});
    MergedRow& row = merged.first->second;
    const auto inTermsOfR = [&](double bound) {
      return isFiniteBound(bound)          ? (bound - constantOf(i)) / factor + constantOf(r)
             : (bound > 0) == (factor > 0) ? QVDBL_MAX
                                           : -QVDBL_MAX;
    };
    const double lower = inTermsOfR(factor > 0 ? rowLower[i] : rowUpper[i]);
    const double upper = inTermsOfR(factor > 0 ? rowUpper[i] : rowLower[i]);
    if (lower > row.lower) row = {lower, row.upper, i, factor, row.upperRow, row.upperFactor};
    if (upper < row.upper) row = {row.lower, upper, row.lowerRow, row.lowerFactor, i, factor};
    if (row.lower > row.upper) {
      if (row.lower - row.upper > 1e-9 * (1 + std::abs(row.lower) + std::abs(row.upper))) {
        boundsProveInfeasible_ = true;
        return;
      }
      row.upper = row.lower;
    }
    rowsThatHold_.push_back(i);
  }
}

template <class Interface>
void NlpAdapter<Interface>::restoreRowMultipliers(std::span<double> lambda,
                                                  double upperSign) const {
  for (const auto& [i, row] : mergedRows_) {
    const double multiplier = upperSign * lambda[i];
    if (multiplier > 0 && row.upperRow != i) {
      lambda[row.upperRow] = lambda[i] / row.upperFactor;
      lambda[i] = 0;
    } else if (multiplier < 0 && row.lowerRow != i) {
      lambda[row.lowerRow] = lambda[i] / row.lowerFactor;
      lambda[i] = 0;
    }
  }
}

template <class Interface>
bool NlpAdapter<Interface>::get_bounds_info(Index /*n*/, Number* x_l, Number* x_u, Index /*m*/,
                                            Number* g_l, Number* g_u) {
  instanceBounds(instance, x_l, x_u, g_l, g_u);
  for (const int i : rowsThatHold_) {
    g_l[i] = -QVDBL_MAX;
    g_u[i] = QVDBL_MAX;
  }
  for (const auto& [i, row] : mergedRows_) {
    g_l[i] = row.lower;
    g_u[i] = row.upper;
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
