/*
 * Groups the nonlinear expressions and quadratic terms of a document by row. Both lists are sorted
 * by row index and then merged into one ascending list of rows, each holding spans into the sorted
 * lists. Lookup by bisection depends on that order. Checking indexes against the size of the
 * instance is a separate step, as the constructor does not know the counts.
 */
#include "instance/NonlinearRows.h"

#include <algorithm>

#include "common/ErrorClass.h"
#include "common/Model.h"

namespace qv {
namespace {

template <class Entry>
void sortByRow(std::vector<Entry>& entries) {
  const auto earlier = [](const Entry& a, const Entry& b) { return a.idx < b.idx; };
  if (!std::is_sorted(entries.begin(), entries.end(), earlier)) {
    // A stable sort keeps the entries of one row in document order.
    std::stable_sort(entries.begin(), entries.end(), earlier);
  }
}

/// The position after the entries of a row that begin at `first`.
template <class Entry>
int endOfRow(const std::vector<Entry>& entries, int first, int idx) {
  while (first < sizeOf(entries) && entries[first].idx == idx) ++first;
  return first;
}

// A list that is used up answers QVINT_MAX, so the minimum taken in the merge comes from the other
// list.
template <class Entry>
int rowAt(const std::vector<Entry>& entries, int position) {
  return position < sizeOf(entries) ? entries[position].idx : QVINT_MAX;
}

struct RowExpression {
  int idx;
  const QVExpressionTree* tree;
};

std::vector<RowExpression> expressionsOf(const InstanceData& data) {
  std::vector<RowExpression> expressions;
  if (!data.nonlinearExpressions) return expressions;
  for (const Nl& nl : data.nonlinearExpressions->nl) {
    // Later code follows the root of each expression without testing it, which relies on this
    // check.
    if (!nl.expressionTree || !nl.expressionTree->root) {
      throw ErrorClass(makeStringFromInt("a nonlinear expression has no tree in row ", nl.idx));
    }
    expressions.push_back({nl.idx, &*nl.expressionTree});
  }
  return expressions;
}

}  // namespace

NonlinearRows::NonlinearRows(const InstanceData& data)
    : quadraticTerms_(valueOr(reach(data.quadraticCoefficients, &QuadraticCoefficients::qTerm))) {
  std::vector<RowExpression> listed = expressionsOf(data);
  sortByRow(listed);
  sortByRow(quadraticTerms_);

  expressions_.reserve(listed.size());
  for (const RowExpression& entry : listed) {
    // Sharing the root adds an owning link to the same nodes, so changes to them show in the
    // document too.
    expressions_.emplace_back(QVnLNode::share(entry.tree->root)).mustRetape =
        entry.tree->mustRetape;
  }

  // Expressions in rows -1, 2, 2 and terms in rows 2, 3 give row -1 with one expression, row 2
  // with two expressions and one term, and row 3 with one term.
  for (int expression = 0, term = 0;
       expression < sizeOf(listed) || term < sizeOf(quadraticTerms_);) {
    const int idx = std::min(rowAt(listed, expression), rowAt(quadraticTerms_, term));
    const int expressionEnd = endOfRow(listed, expression, idx);
    const int termEnd = endOfRow(quadraticTerms_, term, idx);
    // The spans point into both vectors, which therefore must not be sorted or resized from here
    // on.
    rows_.push_back({idx, std::span(expressions_).first(expressionEnd).subspan(expression),
                     std::span(quadraticTerms_).first(termEnd).subspan(term)});
    expression = expressionEnd;
    term = termEnd;
  }
}

const NonlinearRow* NonlinearRows::find(int idx) const {
  const auto found = std::partition_point(rows_.begin(), rows_.end(),
                                          [idx](const NonlinearRow& row) { return row.idx < idx; });
  return found != rows_.end() && found->idx == idx ? &*found : nullptr;
}

std::vector<int> NonlinearRows::checkedVariables(int variableCount, int objectiveCount,
                                                 int constraintCount) const {
  std::vector<bool> occurs(std::max(variableCount, 0));
  for (const NonlinearRow& row : rows_) {
    // Objectives have negative indexes and are checked by position, constraints by the index
    // itself.
    if (row.idx < 0 ? objectivePosition(row.idx) >= objectiveCount : row.idx >= constraintCount) {
      throw ErrorClass(makeStringFromInt("a nonlinear term belongs to the unknown row ", row.idx));
    }
    forEachVariable(row, [&](int idx) {
      if (!hasIndex(occurs, idx)) {
        throw ErrorClass(makeStringFromInt("a nonlinear term of row ", row.idx) +
                         makeStringFromInt(" names the unknown variable ", idx));
      }
      occurs[idx] = true;
    });
  }

  std::vector<int> variables;
  // Walking the flags by index gives each variable once, in ascending order, however often it
  // occurs.
  for (int idx = 0; idx < variableCount; ++idx) {
    if (occurs[idx]) variables.push_back(idx);
  }
  return variables;
}

}  // namespace qv
