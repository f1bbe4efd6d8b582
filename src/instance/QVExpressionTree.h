#pragma once

#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "instance/QVnLNode.h"

namespace qv {

/// One nonlinear expression. Operations that need a root throw ErrorClass without one.
struct QVExpressionTree {
  NodePtr root;

  /// Absent until getVariableIndiciesMap builds it. Reset it after changing the tree.
  std::unique_ptr<std::map<int, int>> indexMap;

  /// Set by the reader when the tree holds an abs, if, allDiff, max or min node.
  bool mustRetape = false;

  /// The value at the last new point.
  double rootValue = QVNaN();

  QVExpressionTree() = default;
  explicit QVExpressionTree(NodePtr root) : root(std::move(root)) {}

  /// Evaluates the tree if x is new, and returns rootValue.
  double calculateFunction(std::span<const double> x, bool new_x);

  /// From each variable of the tree to its order of first appearance.
  const std::map<int, int>& getVariableIndiciesMap();

  std::vector<QVnLNode*> getPrefixFromExpressionTree() const;
  std::vector<QVnLNode*> getPostfixFromExpressionTree() const;

  /// Compares the structure only, as QVnLNode::IsEqual does.
  bool IsEqual(const QVExpressionTree& other) const;
};

}  // namespace qv
