#pragma once

#include <map>

#include "common/Sparse.h"
#include "instance/NonlinearRows.h"

namespace qv {

/// The expression coef * x[idxOne] * x[idxTwo].
NodePtr makeProduct(const QuadraticTerm& term);

/// One tree for each nonlinear row. The trees share the document's nodes and grow only at the top,
/// by plus(tree, term), so the document stays the problem that was read.
class RowTrees {
 public:
  /// Starts with the rows that have expressions.
  explicit RowTrees(const NonlinearRows& rows);

  /// Adds the quadratic terms, unless that has been done.
  void addQuadraticTerms(const NonlinearRows& rows);

  /// Adds the nonzero coefficients of those variables that a constraint's tree holds already,
  /// unless that has been done.
  void addLinearTerms(const SparseMatrix& rowMajor);

  /// Null when the row has no tree.
  QVExpressionTree* find(int idx);

  std::map<int, QVExpressionTree*> all();

 private:
  std::map<int, QVExpressionTree> trees_;
  bool hasQuadraticTerms_ = false;
  bool hasLinearTerms_ = false;
};

}  // namespace qv
