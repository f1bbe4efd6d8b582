/*
 * Renders objectives, constraints and variables as readable text. The public print methods first
 * initialize the nonlinear structures, so that quadratic terms are already part of the expression
 * trees. Each row is then put together by a SumText, which takes the linear terms one at a time
 * and the nonlinear tree last. Negative row indexes mean objectives, the others constraints.
 */
#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/Infix.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

constexpr const char* kNoSuchRow = "row index not found; print command ignored\n";

// An unnamed variable is shown by its index, so variable 3 becomes x_3.
std::string variableText(std::span<const std::string> names, int idx) {
  return names[idx].empty() ? makeStringFromInt("x_", idx) : names[idx];
}

/// The terms of a row, joined by plus signs.
class SumText {
 public:
  explicit SumText(std::span<const std::string> variableNames) : names_(variableNames) {}

  void addLinear(double coef, int idx) {
    appendNumber(nextTerm(), coef);
    text_ += "*" + variableText(names_, idx);
  }

  /// Adds the nonlinear part, if there is one, and hands over the text.
  std::string finish(const QVExpressionTree* tree) {
    if (tree && tree->root) appendInfix(nextTerm(), *tree->root);
    // The text is moved out, so a SumText is finished once and then discarded.
    return std::move(text_);
  }

 private:
  // Returns the text itself for the caller to append to, after adding a separator unless this is
  // the first term.
  std::string& nextTerm() { return text_.empty() ? text_ : text_ += " + "; }

  std::span<const std::string> names_;
  std::string text_;
};

}  // namespace

std::string QVInstance::objectiveText(int rowIdx) {
  const SparseVector& coefficients = getObjectiveCoefficients()[objectivePosition(rowIdx)];
  SumText sum(getVariableNames());
  for (int k = 0; k < coefficients.count(); ++k) {
    sum.addLinear(coefficients.values[k], coefficients.indexes[k]);
  }
  return sum.finish(getNonlinearExpressionTree(rowIdx));
}

std::string QVInstance::constraintText(int rowIdx) {
  QVExpressionTree* tree = getNonlinearExpressionTree(rowIdx);
  SumText sum(getVariableNames());
  if (const SparseMatrix* matrix = getLinearConstraintCoefficientsInRowMajor()) {
    for (int k = matrix->starts[rowIdx]; k < matrix->starts[rowIdx + 1]; ++k) {
      const int idx = matrix->indexes[k];
      // Once linear terms are merged into the trees, a term whose variable occurs in the tree is
      // printed with the tree, and adding it here would show it twice.
      const bool inTree =
          linearTermsMerged_ && tree && tree->getVariableIndiciesMap().contains(idx);
      if (!inTree) sum.addLinear(matrix->values[k], idx);
    }
  }

  const double lb = getConstraintLowerBounds()[rowIdx];
  const double ub = getConstraintUpperBounds()[rowIdx];
  std::string text = sum.finish(tree);
  // Bounds 1 and 5 give "1 <= ... <= 5", while equal bounds of 5 give only "... = 5". An infinite
  // bound is left out.
  if (lb > -QVDBL_MAX && ub > lb) text.insert(0, qv_dtoa_format(lb) + " <= ");
  if (ub < QVDBL_MAX) {
    text += (ub > lb ? " <= " : " = ") + qv_dtoa_format(ub) + "  " + getConstraintNames()[rowIdx];
  }
  return text;
}

std::string QVInstance::printModel(int rowIdx) {
  initializeNonLinearStructures();
  if (rowIdx >= 0) {
    // An index out of range yields the message as text instead of an exception.
    return rowIdx < getConstraintNumber() ? constraintText(rowIdx) + "\n" : kNoSuchRow;
  }
  return objectivePosition(rowIdx) < getObjectiveNumber() ? objectiveText(rowIdx) + "\n"
                                                          : kNoSuchRow;
}

std::string QVInstance::printModel() {
  initializeNonLinearStructures();

  std::string text = "\nObjectives:\n";
  // Counting positions down lists the objectives by ascending row index.
  for (int k = getObjectiveNumber() - 1; k >= 0; --k) {
    // Anything other than "min" is listed as a maximization.
    text += getObjectiveMaxOrMins()[k] == "min" ? "min " : "max ";
    text += printModel(objectiveIndex(k));
  }

  text += "\nConstraints:\n";
  for (int row = 0; row < getConstraintNumber(); ++row) text += printModel(row);

  text += "\nVariables:\n";
  for (int idx = 0; idx < getVariableNumber(); ++idx) {
    text += variableText(getVariableNames(), idx) + " Type = " + getVariableTypes()[idx];
    text += "  Lower Bound =  " + qv_dtoa_format(getVariableLowerBounds()[idx]);
    text += "  Upper Bound =  " + qv_dtoa_format(getVariableUpperBounds()[idx]) + "\n";
  }
  return text;
}

std::string QVInstance::getNonlinearExpressionTreeInInfix(int rowIdx) {
  const QVExpressionTree* tree = getNonlinearExpressionTreeMod(rowIdx);
  // A row without a tree is an error here, whereas a tree without a root gives an empty text.
  if (!tree) throw ErrorClass("Error in getNonlinearExpressionTreeInInfix, rowIdx not valid");
  std::string text;
  if (tree->root) appendInfix(text, *tree->root);
  return text;
}

}  // namespace qv
