/*
 * Evaluates an expression tree at a point x, operands before the nodes that use them. The
 * traversal asks nextOperand which child is still needed, and when there is none, valueOf combines
 * the children's computedValue fields into the node's own. Results are stored in the nodes
 * themselves, so evaluations of trees that share nodes must not run at the same time.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/QVnLNode.h"
#include "instance/Traversal.h"

namespace qv {
namespace {

QVnLNode& branchTaken(const QVnLNode& conditional) {
  // A condition of zero or more selects child 1. A negative one selects child 2, and so does NaN,
  // since it fails the comparison.
  return conditional.child(conditional.child(0).computedValue >= 0 ? 1 : 2);
}

/// The next child whose value the node needs, when it has `done` of them.
QVnLNode* nextOperand(const QVnLNode& node, unsigned done) {
  // The value of a variable comes from x, so its children are not evaluated.
  if (node.nodeCode == NodeCode::variable) return nullptr;
  if (node.nodeCode != NodeCode::conditional || done == 0) return node.childOrEnd(done);
  // After the condition only the chosen branch is visited. The other one keeps whatever
  // computedValue it had, and must not be read.
  return done == 1 ? &branchTaken(node) : nullptr;
}

// Combines the children from left to right. Without children the start value is the result, 0 for
// a sum and 1 for a product.
template <class Combine>
double fold(const QVnLNode& node, double result, Combine combine) {
  for (const NodePtr& child : node.children) result = combine(result, child->computedValue);
  return result;
}

bool allDifferent(const QVnLNode& node) {
  std::vector<double> values;
  for (const NodePtr& child : node.children) {
    // NaN has no place in an ordering and would break the sort, so such values are left out and
    // never count as equal.
    if (!QVIsnan(child->computedValue)) values.push_back(child->computedValue);
  }
  std::sort(values.begin(), values.end());
  // Sorting puts equal values side by side: 3, 1, 3 becomes 1, 3, 3, which is not all different.
  return std::adjacent_find(values.begin(), values.end()) == values.end();
}

double valueOf(const QVnLNodeVariable& variable, std::span<const double> x) {
  if (!hasIndex(x, variable.idx)) {
    throw ErrorClass(makeStringFromInt("the point has no value for variable ", variable.idx));
  }
  return variable.coef * x[variable.idx];
}

/// The value of a node whose operands have theirs.
double valueOf(const QVnLNode& node, std::span<const double> x) {
  const auto a = [&] { return node.child(0).computedValue; };
  const auto b = [&] { return node.child(1).computedValue; };
  switch (node.nodeCode) {
    case NodeCode::plus:
      return a() + b();
    case NodeCode::sum:
      return fold(node, 0, std::plus());
    case NodeCode::minus:
      return a() - b();
    case NodeCode::negate:
      return -a();
    case NodeCode::times:
      return a() * b();
    case NodeCode::divide:
      return a() / b();
    case NodeCode::power:
      return std::pow(a(), b());
    case NodeCode::product:
      return fold(node, 1, std::multiplies());
    case NodeCode::abs:
      return std::abs(a());
    case NodeCode::square:
      return a() * a();
    case NodeCode::sqrt:
      return std::sqrt(a());
    case NodeCode::ln:
      return std::log(a());
    case NodeCode::exp:
      return std::exp(a());
    case NodeCode::sin:
      return std::sin(a());
    case NodeCode::cos:
      return std::cos(a());
    case NodeCode::min:
      // The fold starts from the first child, so min and max need at least one.
      return fold(node, a(), [](double p, double q) { return q < p ? q : p; });
    case NodeCode::max:
      return fold(node, a(), [](double p, double q) { return q > p ? q : p; });
    case NodeCode::erf:
      return erfApproximation(a());
    case NodeCode::number:
      return asNumber(node)->value;
    case NodeCode::pi:
      return std::numbers::pi;
    case NodeCode::e:
      return std::numbers::e;
    case NodeCode::variable:
      return valueOf(*asVariable(node), x);
    case NodeCode::conditional:
      return branchTaken(node).computedValue;
    case NodeCode::allDiff:
      return allDifferent(node) ? 1 : 0;
  }
  // The switch handles every enumerator, so this is reached only for a code that is none of them.
  return QVNaN();
}

}  // namespace

double QVnLNode::calculateFunction(std::span<const double> x) {
  traverse(*this, [x](QVnLNode& node, unsigned done) {
    QVnLNode* next = nextOperand(node, done);
    if (!next) node.computedValue = valueOf(node, x);
    return next;
  });
  return computedValue;
}

}  // namespace qv
