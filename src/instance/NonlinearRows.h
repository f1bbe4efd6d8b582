#pragma once

#include <span>
#include <vector>

#include "instance/InstanceData.h"
#include "instance/Traversal.h"

namespace qv {

/// The nonlinear part of a row is the sum of its expressions and its quadratic terms. Both are in
/// the order of the document, and every expression has a root.
struct NonlinearRow {
  int idx = 0;
  std::span<const QVExpressionTree> expressions;
  std::span<const QuadraticTerm> quadraticTerms;
};

/// Calls `visit(idx)` for every occurrence of a variable in the row.
template <class Visit>
void forEachVariable(const NonlinearRow& row, Visit visit) {
  for (const QVExpressionTree& tree : row.expressions) {
    forEachVariable(*tree.root, [&](const QVnLNodeVariable& variable) { visit(variable.idx); });
  }
  for (const QuadraticTerm& term : row.quadraticTerms) {
    visit(term.idxOne);
    visit(term.idxTwo);
  }
}

/// The nonlinear expressions and quadratic terms of a document, grouped by row. It shares the
/// document's nodes and makes none of its own.
class NonlinearRows {
 public:
  /// Throws ErrorClass for an Nl without an expression.
  explicit NonlinearRows(const InstanceData& data);

  /// The rows that have a nonlinear part, by ascending index: the last objective comes first.
  std::span<const NonlinearRow> rows() const { return rows_; }

  /// Null when the row is linear. Takes logarithmic time.
  const NonlinearRow* find(int idx) const;

  /// The variables that occur in any row, ascending. Throws ErrorClass when a row or a variable
  /// lies outside of an instance of this size.
  std::vector<int> checkedVariables(int variableCount, int objectiveCount,
                                    int constraintCount) const;

 private:
  std::vector<QVExpressionTree> expressions_;
  std::vector<QuadraticTerm> quadraticTerms_;
  std::vector<NonlinearRow> rows_;
};

}  // namespace qv
