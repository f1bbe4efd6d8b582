/*
 * Lets a test write expression trees as arithmetic on values. Each operator goes through call,
 * which builds one node from shares of its operands' nodes, and Problem::add hands a finished tree
 * to a row of an instance. listOf and dense turn results into plain vectors that can be compared
 * with expected ones.
 */
#pragma once

#include <utility>
#include <vector>

#include "ModelBuilding.h"

// Instances written as formulas: `Problem(2, 1, 0).add(-1, x(0) * x(1) + 3)`.

namespace qv::formulas {

using Values = std::vector<double>;
using Matrix = std::vector<Values>;

/// Copies share their nodes.
struct Formula {
  NodePtr node;

  Formula(NodePtr node) : node(std::move(node)) {}
  Formula(double value) : node(makeNumber(value)) {}
  Formula(const Formula& other) : node(QVnLNode::share(other.node)) {}
  Formula& operator=(Formula other) {
    node = std::move(other.node);
    return *this;
  }
};

inline Formula x(int idx, double coef = 1) { return makeVariable(idx, coef); }

// The operands arrive as copies that share their nodes, so moving from them leaves the caller's
// formulas usable. Child slots are cleared first, or the operands would land behind them.
inline Formula call(NodeCode code, std::vector<Formula> operands) {
  NodePtr node = makeNode(code);
  node->children.clear();
  for (Formula& operand : operands) node->children.push_back(std::move(operand.node));
  return node;
}

inline Formula operator+(const Formula& a, const Formula& b) {
  return call(NodeCode::plus, {a, b});
}
inline Formula operator*(const Formula& a, const Formula& b) {
  return call(NodeCode::times, {a, b});
}
inline Formula operator/(const Formula& a, const Formula& b) {
  return call(NodeCode::divide, {a, b});
}
inline Formula power(const Formula& a, const Formula& b) { return call(NodeCode::power, {a, b}); }

/// An instance whose objectives and constraints are 0 until something is added.
struct Problem : QVInstance {
  Problem(int variables, int objectives, int constraints) {
    test::setSize(*this, variables, objectives, constraints);
  }

  Problem& add(int row, Formula formula) {
    test::addExpression(*this, row, std::move(formula.node));
    return *this;
  }
};

template <class Range>
auto listOf(const Range& range) {
  // Parentheses matter: braces would make a vector of two iterators.
  return std::vector(range.begin(), range.end());
}

/// The whole symmetric matrix.
inline Matrix dense(const SparseHessianMatrix* hessian, int size) {
  Matrix matrix(size, Values(size));
  // A null hessian leaves all zeros. Values are assigned, not summed, so a repeated position keeps
  // its last one.
  for (int k = 0; hessian && k < hessian->count(); ++k) {
    matrix[hessian->rows[k]][hessian->columns[k]] = hessian->values[k];
    matrix[hessian->columns[k]][hessian->rows[k]] = hessian->values[k];
  }
  return matrix;
}

}  // namespace qv::formulas
