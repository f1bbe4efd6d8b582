/*
 * Defines the constructor and destructor, which need the complete Evaluator type because the
 * instance owns one through a unique_ptr, and writes the release trace.
 */
#include "instance/QVInstance.h"

#include <iostream>

#include "instance/Evaluator.h"

namespace qv {
namespace {

void traceRelease(std::string_view listName) {
  std::cout << "Deleting  " << listName << "\nDone Deleting  " << listName << '\n';
}

}  // namespace

QVInstance::QVInstance() = default;

QVInstance::~QVInstance() {
  if (!groupedRows_) return;
  bool anyTree = false;
  for (const NonlinearRow& row : groupedRows_->rows()) {
    if (!hasTree(row)) continue;
    anyTree = true;
    // Once this flag is set, no row gets a line of its own, but one tree is enough for the index
    // lists to be traced.
    if (m_bNonlinearExpressionTreesModCopied) break;
    std::cout << "Deleting an expression tree from the map for row  " << row.idx << '\n';
  }
  if (!anyTree) return;
  if (m_miNonlinearExpressionTreeIndexes) traceRelease("m_miNonlinearExpressionTreeIndexes");
  if (m_miNonlinearExpressionTreeModIndexes) traceRelease("m_miNonlinearExpressionTreeModIndexes");
}

}  // namespace qv
