/*
 * Gathers the expressions, quadratic terms and linear terms of each row into one sum. Quadratic
 * terms belong before linear ones: they can create a row's tree or bring in variables, and
 * `addLinearTerms` only looks at trees and variables that are present when it runs.
 */
#include "instance/RowTrees.h"

#include <utility>

namespace qv {
namespace {

// The first term becomes the root itself; three terms give plus(plus(a, b), c).
void addTerm(QVExpressionTree& tree, NodePtr term) {
  tree.root =
      tree.root ? makeNode(NodeCode::plus, std::move(tree.root), std::move(term)) : std::move(term);
}

}  // namespace

NodePtr makeProduct(const QuadraticTerm& term) {
  return makeNode(NodeCode::times, makeVariable(term.idxOne, term.coef), makeVariable(term.idxTwo));
}

RowTrees::RowTrees(const NonlinearRows& rows) {
  for (const NonlinearRow& row : rows.rows()) {
    for (const QVExpressionTree& expression : row.expressions) {
      QVExpressionTree& tree = trees_[row.idx];
      addTerm(tree, QVnLNode::share(expression.root));
      tree.mustRetape |= expression.mustRetape;
    }
  }
}

void RowTrees::addQuadraticTerms(const NonlinearRows& rows) {
  // The flag is set before the work, so a repeated call cannot add the terms twice.
  if (std::exchange(hasQuadraticTerms_, true)) return;
  for (const NonlinearRow& row : rows.rows()) {
    // Without this, `trees_[row.idx]` would create a tree with no root.
    if (row.quadraticTerms.empty()) continue;
    QVExpressionTree& tree = trees_[row.idx];
    for (const QuadraticTerm& term : row.quadraticTerms) addTerm(tree, makeProduct(term));
    // The new terms may hold variables that the map lacks. Linear terms need no such reset, as
    // they only repeat variables already in it.
    tree.indexMap.reset();
  }
}

void RowTrees::addLinearTerms(const SparseMatrix& rowMajor) {
  if (std::exchange(hasLinearTerms_, true)) return;
  for (auto& [idx, tree] : trees_) {
    // A negative index has no row in the matrix.
    if (idx < 0) continue;
    for (int k = rowMajor.starts[idx]; k < rowMajor.starts[idx + 1]; ++k) {
      const int variable = rowMajor.indexes[k];
      const double coef = rowMajor.values[k];
      if ((coef < 0 || coef > 0) && tree.getVariableIndiciesMap().contains(variable)) {
        addTerm(tree, makeVariable(variable, coef));
      }
    }
  }
}

QVExpressionTree* RowTrees::find(int idx) {
  const auto found = trees_.find(idx);
  return found == trees_.end() ? nullptr : &found->second;
}

std::map<int, QVExpressionTree*> RowTrees::all() {
  std::map<int, QVExpressionTree*> trees;
  // Keys come in ascending order, so the end is the right hint. The pointers stay valid as the map
  // grows.
  for (auto& [idx, tree] : trees_) trees.emplace_hint(trees.end(), idx, &tree);
  return trees;
}

}  // namespace qv
