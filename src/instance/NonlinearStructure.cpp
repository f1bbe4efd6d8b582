/*
 * Manages the nonlinear side of an instance, building it on demand. The document is first grouped
 * by row, and the expression trees are made from these groups when someone asks for one. Two flags
 * record whether quadratic and linear terms belong in the trees, and rowTrees() applies them on
 * each access. Initialization checks all indexes and then turns on the quadratic merge, so what a
 * plain getter returns depends on whether it ran before, while the "Mod" getters run it first.
 */
#include <algorithm>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

// Turns a missing tree into an error that names the calling method, so that the getters can
// dereference the result.
const QVExpressionTree& required(const QVExpressionTree* tree, const std::string& method) {
  if (!tree) throw ErrorClass("Error in " + method + ", rowIdx not valid");
  return *tree;
}

}  // namespace

const NonlinearRows& QVInstance::groupedRows() {
  return groupedRows_ ? *groupedRows_ : groupedRows_.emplace(instanceData);
}

RowTrees& QVInstance::rowTrees() {
  if (!rowTrees_) rowTrees_.emplace(groupedRows());
  // Both add calls are repeated on each access once their flag is set, so a repeated call must not
  // add the terms again.
  if (m_bQuadraticTermsMerged) rowTrees_->addQuadraticTerms(groupedRows());
  if (linearTermsMerged_) {
    const SparseMatrix* matrix = getLinearConstraintCoefficientsInRowMajor();
    if (matrix) rowTrees_->addLinearTerms(*matrix);
  }
  return *rowTrees_;
}

// A row with only quadratic terms has no tree until these terms are merged.
bool QVInstance::hasTree(const NonlinearRow& row) const {
  return m_bQuadraticTermsMerged || !row.expressions.empty();
}

std::vector<int> QVInstance::rowsWithTrees() {
  std::vector<int> indexes;
  for (const NonlinearRow& row : groupedRows().rows()) {
    if (hasTree(row)) indexes.push_back(row.idx);
  }
  return indexes;
}

bool QVInstance::initializeNonLinearStructures() {
  if (m_bNonlinearStructuresInitialized) return true;
  dropDataOfOutdatedCounts();
  processVariables();
  processObjectives();
  processConstraints();
  duplicateExpressionTreesMap();
  // Throws for an unknown row or variable before the quadratic merge is turned on.
  m_miNonlinearVariableIndexes = groupedRows().checkedVariables(
      getVariableNumber(), getObjectiveNumber(), getConstraintNumber());
  addQTermsToExressionTree();
  // Set last, so that after an exception the next call starts over instead of taking half the work
  // for done.
  m_bNonlinearStructuresInitialized = true;
  return true;
}

void QVInstance::duplicateExpressionTreesMap() {
  // The plain and the "Mod" getters hand out the same trees, so there is nothing to copy.
  groupedRows();
  m_bNonlinearExpressionTreesModCopied = true;
}

bool QVInstance::addQTermsToExressionTree() {
  duplicateExpressionTreesMap();
  // If no trees exist yet the flag is enough, because rowTrees() reads it when it builds them.
  m_bQuadraticTermsMerged = true;
  if (rowTrees_) rowTrees();  // Trees that were handed out change at once.
  return true;
}

void QVInstance::addLinearTermsToExpressionTrees() {
  // Initialization turns on the quadratic merge, so the linear terms meet trees that already
  // contain the quadratic ones.
  initializeNonLinearStructures();
  linearTermsMerged_ = true;
  if (rowTrees_) rowTrees();
}

const NonlinearRows& QVInstance::getNonlinearRows() {
  initializeNonLinearStructures();
  return groupedRows();
}

std::span<const int> QVInstance::getNonlinearVariableIndexes() {
  initializeNonLinearStructures();
  return m_miNonlinearVariableIndexes;
}

std::map<int, int> QVInstance::getAllNonlinearVariablesIndexMap() {
  std::map<int, int> positions;
  for (int idx : getNonlinearVariableIndexes()) {
    // Maps each variable to its place among the nonlinear ones: 2, 5, 9 gives 2 to 0, 5 to 1 and 9
    // to 2. The indexes ascend, so the end is always the right hint.
    positions.emplace_hint(positions.end(), idx, sizeOf(positions));
  }
  return positions;
}

int QVInstance::getNumberOfNonlinearObjectives() {
  const std::vector<int> rows = rowsWithTrees();
  // Rows ascend and objectives are negative, so the position of the first index from 0 up is their
  // number: rows -2, -1, 0, 4 have two.
  return std::lower_bound(rows.begin(), rows.end(), 0) - rows.begin();
}

int QVInstance::getNumberOfNonlinearConstraints() {
  return sizeOf(rowsWithTrees()) - getNumberOfNonlinearObjectives();
}

std::span<const int> QVInstance::getQuadraticRowIndexes() {
  if (!m_miQuadraticRowIndexes) {
    const QuadraticTerms* terms = getQuadraticTerms();
    std::vector<int> rows = valueOr(reach(terms, &QuadraticTerms::termIdx));
    std::sort(rows.begin(), rows.end());
    // Term rows 3, 0, 3 become 0, 3, since unique removes only neighbouring repeats and needs the
    // sorted order.
    m_miQuadraticRowIndexes.emplace(rows.begin(), std::unique(rows.begin(), rows.end()));
  }
  return *m_miQuadraticRowIndexes;
}

int QVInstance::getNumberOfQuadraticRowIndexes() { return sizeOf(getQuadraticRowIndexes()); }

std::map<int, QVExpressionTree*> QVInstance::getAllNonlinearExpressionTrees() {
  return rowTrees().all();
}

QVExpressionTree* QVInstance::getNonlinearExpressionTree(int rowIdx) {
  return rowTrees().find(rowIdx);
}

std::vector<QVnLNode*> QVInstance::getNonlinearExpressionTreeInPrefix(int rowIdx) {
  return required(getNonlinearExpressionTree(rowIdx), "getNonlinearExpressionTreeInPrefix")
      .getPrefixFromExpressionTree();
}

std::vector<QVnLNode*> QVInstance::getNonlinearExpressionTreeInPostfix(int rowIdx) {
  return required(getNonlinearExpressionTree(rowIdx), "getNonlinearExpressionTreeInPostfix")
      .getPostfixFromExpressionTree();
}

std::span<const int> QVInstance::getNonlinearExpressionTreeIndexes() {
  // The list reflects the first call. If quadratic terms were not merged by then, rows that have
  // nothing else are absent.
  if (!m_miNonlinearExpressionTreeIndexes) m_miNonlinearExpressionTreeIndexes = rowsWithTrees();
  return *m_miNonlinearExpressionTreeIndexes;
}

int QVInstance::getNumberOfNonlinearExpressionTreeIndexes() {
  return sizeOf(getNonlinearExpressionTreeIndexes());
}

std::map<int, QVExpressionTree*> QVInstance::getAllNonlinearExpressionTreesMod() {
  initializeNonLinearStructures();
  return getAllNonlinearExpressionTrees();
}

QVExpressionTree* QVInstance::getNonlinearExpressionTreeMod(int rowIdx) {
  initializeNonLinearStructures();
  return getNonlinearExpressionTree(rowIdx);
}

std::vector<QVnLNode*> QVInstance::getNonlinearExpressionTreeModInPrefix(int rowIdx) {
  return required(getNonlinearExpressionTreeMod(rowIdx), "getNonlinearExpressionTreeModInPrefix")
      .getPrefixFromExpressionTree();
}

std::vector<QVnLNode*> QVInstance::getNonlinearExpressionTreeModInPostfix(int rowIdx) {
  return required(getNonlinearExpressionTreeMod(rowIdx), "getNonlinearExpressionTreeModInPostfix")
      .getPostfixFromExpressionTree();
}

std::span<const int> QVInstance::getNonlinearExpressionTreeModIndexes() {
  if (!m_miNonlinearExpressionTreeModIndexes) {
    // Initializing before the list is made brings in the purely quadratic rows. This is why it has
    // a cache of its own, apart from that of the plain getter.
    initializeNonLinearStructures();
    m_miNonlinearExpressionTreeModIndexes = rowsWithTrees();
  }
  return *m_miNonlinearExpressionTreeModIndexes;
}

int QVInstance::getNumberOfNonlinearExpressionTreeModIndexes() {
  return sizeOf(getNonlinearExpressionTreeModIndexes());
}

}  // namespace qv
