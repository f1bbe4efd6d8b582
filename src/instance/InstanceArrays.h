#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Sparse.h"
#include "instance/InstanceData.h"

// The flat forms in which QVInstance hands its document to the solvers. Each is made from the first
// `count` entries of its list. The constructors check what they copy and throw ErrorClass, so
// whoever holds one can index with its contents.

namespace qv {

struct VariableArrays {
  std::vector<char> m_mcVariableTypes;
  std::vector<double> m_mdVariableLowerBounds;
  std::vector<double> m_mdVariableUpperBounds;
  int m_iNumberOfIntegerVariables = 0;
  int m_iNumberOfBinaryVariables = 0;
  int m_iNumberOfSemiContinuousVariables = 0;
  int m_iNumberOfSemiIntegerVariables = 0;
  int m_iNumberOfStringVariables = 0;

  VariableArrays(const InstanceData& data, int count);
};

struct ObjectiveArrays {
  std::vector<std::string> m_msObjectiveNames;
  std::vector<std::string> m_msObjectiveMaxOrMins;
  std::vector<int> m_miObjectiveCoefficientNumbers;
  std::vector<double> m_mdObjectiveConstants;
  std::vector<double> m_mdObjectiveWeights;
  std::vector<SparseVector> m_mObjectiveCoefficients;

  ObjectiveArrays(const InstanceData& data, int count, int variableCount);
};

struct ConstraintArrays {
  std::vector<double> m_mdConstraintLowerBounds;
  std::vector<double> m_mdConstraintUpperBounds;
  std::vector<double> m_mdConstraintConstants;
  std::vector<char> m_mcConstraintTypes;

  ConstraintArrays(const InstanceData& data, int count);
};

std::vector<std::string> variableNamesOf(const InstanceData& data, int count);
std::vector<std::string> constraintNamesOf(const InstanceData& data, int count);

/// The constraint matrix: a view of the document's arrays, and the other major on request.
class ConstraintMatrix {
 public:
  ConstraintMatrix(InstanceData& data, int valueCount, int constraintCount, int variableCount);

  /// The major of the document; true when it has no coefficients.
  bool columnMajor() const { return !stored_ || stored_->columnMajor; }

  /// Null when there are no coefficients.
  const SparseMatrix* inMajor(bool columnMajor);

  /// Copies the document's arrays, so that they can be replaced.
  void detach();

 private:
  std::optional<SparseMatrix> stored_;
  std::optional<SparseMatrix> converted_;
  int minorDimension_ = 0;
};

}  // namespace qv
