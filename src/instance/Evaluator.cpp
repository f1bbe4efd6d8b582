/*
 * Computes values and derivatives at one current point and keeps each result until announce brings
 * a new point and clears the flags in current_. A function's value is a linear part plus, for a
 * nonlinear row, a part taken from its trees or from the recorded tape. Gradients, Jacobian and
 * Hessian share one chain rule pass over the tape and are written into arrays that stay in place.
 * A point must be announced before values or derivatives are requested, while the Hessian's
 * structure can be had without one.
 */
#include "instance/Evaluator.h"

#include <algorithm>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"

namespace qv {
namespace {

/// The product of x and the entries of a sparse container from `first` up to `end`.
template <class Sparse>
double dot(const Sparse& sparse, int first, int end, std::span<const double> x) {
  double sum = 0;
  for (int k = first; k < end; ++k) sum += sparse.values[k] * x[sparse.indexes[k]];
  return sum;
}

}  // namespace

Evaluator::Recorded::Recorded(const Problem& problem)
    : program(problem.rows, problem.jacobian.mergedTerms),
      sweeps(program, problem.nonlinearVariables),
      values(program.instructions().size()) {}

Evaluator::Evaluator(const Problem& problem)
    : problem_(problem),
      rows_(problem.rows.rows()),
      objectiveRowCount_(
          std::ranges::count_if(rows_, [](const NonlinearRow& row) { return row.idx < 0; })),
      m_mdObjectiveFunctionValues(problem.objectiveConstants.size()),
      m_mdConstraintFunctionValues(problem.constraintConstants.size()),
      m_vdRowMultipliers(rows_.size()) {}

void Evaluator::announce(std::span<const double> x, bool new_x) {
  if (x_ && !new_x) return;
  // A point that is too short throws before anything changes; of a longer one, just the first
  // variableCount values are copied.
  if (sizeOf(x) < problem_.variableCount) {
    throw ErrorClass("the point needs a value for each variable");
  }
  ensure(x_).assign(x.begin(), x.begin() + problem_.variableCount);
  current_ = {};
  if (recorded_) recorded_->sweeps.startAt(*x_);
}

Evaluator::Recorded& Evaluator::recorded() {
  if (!recorded_) {
    recorded_.emplace(problem_);
    // A tape made after the point must be given it here; one made before gets it from announce.
    if (x_) recorded_->sweeps.startAt(*x_);
  }
  return *recorded_;
}

std::span<const double> Evaluator::tapeValues() {
  Recorded& tape = recorded();
  if (!std::exchange(current_.tapeValues, true)) tape.program.evaluate(*x_, tape.values);
  return tape.values;
}

ChainRule& Evaluator::chainRule() {
  Recorded& tape = recorded();
  return tape.chainRule ? *tape.chainRule
                        : tape.chainRule.emplace(tape.program, problem_.variableCount);
}

ChainRule& Evaluator::derivatives() {
  ChainRule& chainRule = this->chainRule();
  if (!current_.derivatives) chainRule.differentiate(tapeValues());
  // Set only after differentiate has succeeded, so that a throw leaves the derivatives to be
  // computed again.
  current_.derivatives = true;
  return chainRule;
}

double Evaluator::linearValue(int idx) const {
  if (idx < 0) {
    const SparseVector& coefficients = problem_.objectiveCoefficients[objectivePosition(idx)];
    return dot(coefficients, 0, coefficients.count(), *x_) +
           problem_.objectiveConstants[objectivePosition(idx)];
  }
  const SparseJacobianMatrix& jacobian = problem_.jacobian.matrix;
  // Only the constant entries at the front of the row count here. The later ones hold partial
  // derivatives, and the linear terms of their variables are in mergedTerms, which nonlinearValue
  // adds.
  const int first = jacobian.starts[idx];
  return dot(jacobian, first, first + jacobian.constantCounts[idx], *x_) +
         problem_.constraintConstants[idx];
}

double Evaluator::nonlinearValue(const NonlinearRow& row, Source source) {
  if (source == Source::tape) {
    // The row's place is found from its address, so row must be an element of rows_, not a copy.
    // The tape already includes the merged terms.
    return tapeValues()[recorded().program.results()[&row - rows_.data()]];
  }
  const std::vector<double>& x = *x_;
  double sum = 0;
  for (const QVExpressionTree& tree : row.expressions) sum += tree.root->calculateFunction(x);
  for (const QuadraticTerm& term : row.quadraticTerms) {
    sum += term.coef * x[term.idxOne] * x[term.idxTwo];
  }
  if (row.idx < 0) return sum;
  const SparseMatrix& merged = problem_.jacobian.mergedTerms;
  // For 3*x0 + 2*x1 + x1^2 with 2*x1 merged, at x = (1, 5): the row's own terms give 25, the
  // merged one 10, and linearValue the other 3, so 38 in all.
  return sum + dot(merged, merged.starts[row.idx], merged.starts[row.idx + 1], x);
}

double Evaluator::value(int idx) {
  if (idx < 0 && current_.objectiveValues)
    return m_mdObjectiveFunctionValues[objectivePosition(idx)];
  if (idx >= 0 && current_.constraintValues) return m_mdConstraintFunctionValues[idx];
  // One function is computed without filling the array, so the flags stay unset.
  const NonlinearRow* row = problem_.rows.find(idx);
  return linearValue(idx) + (row ? nonlinearValue(*row, Source::trees) : 0);
}

std::span<const double> Evaluator::objectiveValues(Source source) {
  std::vector<double>& values = m_mdObjectiveFunctionValues;
  if (current_.objectiveValues) return values;
  for (int i = 0; i < sizeOf(values); ++i) values[i] = linearValue(objectiveIndex(i));
  for (const NonlinearRow& row : rows_.first(objectiveRowCount_)) {
    values[objectivePosition(row.idx)] += nonlinearValue(row, source);
  }
  current_.objectiveValues = true;
  return values;
}

std::span<const double> Evaluator::constraintValues(Source source) {
  std::vector<double>& values = m_mdConstraintFunctionValues;
  if (current_.constraintValues) return values;
  for (int idx = 0; idx < sizeOf(values); ++idx) values[idx] = linearValue(idx);
  for (const NonlinearRow& row : rows_.subspan(objectiveRowCount_)) {
    values[row.idx] += nonlinearValue(row, source);
  }
  current_.constraintValues = true;
  return values;
}

void Evaluator::updateObjectiveGradients() {
  if (current_.objectiveGradients) return;
  for (int row = 0; row < objectiveRowCount_; ++row) {
    const ChainRule& chainRule = derivatives();
    const int position = objectivePosition(rows_[row].idx);
    const double* partial = chainRule.gradient(row).data();
    for (const int variable : chainRule.gradientVariables(row)) {
      // Set, not added to, so partials of earlier points do not pile up.
      problem_.objectiveGradients[position][variable] =
          problem_.denseObjectiveCoefficients[position][variable] + *partial++;
    }
  }
  current_.objectiveGradients = true;
}

void Evaluator::updateJacobian() {
  if (current_.jacobian) return;
  SparseJacobianMatrix& jacobian = problem_.jacobian.matrix;
  for (int row = objectiveRowCount_; row < sizeOf(rows_); ++row) {
    const ChainRule& chainRule = derivatives();
    const double* partial = chainRule.gradient(row).data();
    // k moves only forward, so the variables must come in the order of the row's indexes. The
    // linear coefficients are not added, as the tape's partials include the merged terms.
    int k = jacobian.starts[rows_[row].idx] + jacobian.constantCounts[rows_[row].idx];
    for (const int variable : chainRule.gradientVariables(row)) {
      while (jacobian.indexes[k] != variable) ++k;  // past those without effect, as x is in x^0
      jacobian.values[k] = *partial++;
    }
  }
  current_.jacobian = true;
}

const SparseHessianMatrix* Evaluator::hessianStructure() {
  if (problem_.nonlinearVariables.empty()) return nullptr;
  if (!m_lagrangianHessian) m_lagrangianHessian = chainRule().takeHessianStructure();
  return &*m_lagrangianHessian;
}

void Evaluator::updateHessian(std::span<const double> objLambda,
                              std::span<const double> conLambda) {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const int idx = rows_[row].idx;
    const std::span<const double> lambda = idx < 0 ? objLambda : conLambda;
    const int position = idx < 0 ? objectivePosition(idx) : idx;
    const double multiplier = hasIndex(lambda, position) ? lambda[position] : 0;
    // Only multipliers of nonlinear rows are compared, so a change for a linear row keeps the
    // Hessian. Going from {1, 0} to {1, 2} stores 2 for the second row and marks the Hessian as
    // out of date.
    if (std::exchange(m_vdRowMultipliers[row], multiplier) != multiplier) current_.hessian = false;
  }
  if (!current_.hessian && hessianStructure()) {
    derivatives().fillHessian(m_vdRowMultipliers, *m_lagrangianHessian);
  }
  current_.hessian = true;
}

}  // namespace qv
