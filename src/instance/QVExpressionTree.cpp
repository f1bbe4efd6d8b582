/*
 * Puts a root check and caching around the node operations: the last value and the variable index
 * map are kept in the tree, and the rest is passed on to the root.
 */
#include "instance/QVExpressionTree.h"

#include "common/Equality.h"
#include "common/ErrorClass.h"

namespace qv {
namespace {

QVnLNode& rootOf(const QVExpressionTree& tree) {
  if (!tree.root) throw ErrorClass("the expression tree has no root");
  return *tree.root;
}

}  // namespace

double QVExpressionTree::calculateFunction(std::span<const double> x, bool new_x) {
  // Without new_x neither x nor the root is touched; before the first evaluation that returns NaN.
  if (new_x) rootValue = rootOf(*this).calculateFunction(x);
  return rootValue;
}

const std::map<int, int>& QVExpressionTree::getVariableIndiciesMap() {
  if (!indexMap) {
    // Built aside and stored only when complete, so an exception on the way cannot leave a partial
    // map that later calls would take as finished.
    auto map = std::make_unique<std::map<int, int>>();
    rootOf(*this).getVariableIndexMap(*map);
    indexMap = std::move(map);
  }
  return *indexMap;
}

std::vector<QVnLNode*> QVExpressionTree::getPrefixFromExpressionTree() const {
  return rootOf(*this).getPrefixFromExpressionTree();
}

std::vector<QVnLNode*> QVExpressionTree::getPostfixFromExpressionTree() const {
  return rootOf(*this).getPostfixFromExpressionTree();
}

bool QVExpressionTree::IsEqual(const QVExpressionTree& other) const {
  return isEqual(root, other.root);
}

}  // namespace qv
