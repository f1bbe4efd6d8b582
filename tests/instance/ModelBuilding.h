/*
 * Builds small instances for tests and writes trees as text. setSize comes first, since it creates
 * the variables and rows that later calls refer to by index; expressions and quadratic terms are
 * then appended straight to instanceData. Rows from 0 up are constraints, and -1, -2 and so on are
 * objectives.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/Model.h"
#include "instance/Infix.h"
#include "instance/QVInstance.h"

// Short ways to put an instance together.

namespace qv::test {

/// Gives the instance entries with their defaults: unnamed, continuous, minimized and unbounded.
inline void setSize(QVInstance& instance, int variables, int objectives, int constraints) {
  // For variables the default range is 0 to infinity.
  instance.setVariableNumber(variables);
  instance.setVariables(variables, {}, {}, {}, {});
  instance.setObjectiveNumber(objectives);
  instance.setObjectives(objectives, {}, {}, {}, {}, {});
  instance.setConstraintNumber(constraints);
  instance.setConstraints(constraints, {}, {}, {}, {});
}

inline SparseVector sparse(Array<int> indexes, Array<double> values) {
  SparseVector vector;
  vector.indexes = std::move(indexes);
  vector.values = std::move(values);
  return vector;
}

// Passes inclusive index ranges: starts {0, 2, 4} with four values give 0 to 3 for values and
// indexes and 0 to 2 for starts. Without values the last index is -1.
inline bool setMatrix(QVInstance& instance, bool columnMajor, Array<int> starts, Array<int> indexes,
                      Array<double> values) {
  const int count = sizeOf(values);
  const int lastStart = sizeOf(starts) - 1;
  return instance.setLinearConstraintCoefficients(count, columnMajor, std::move(values), 0,
                                                  count - 1, std::move(indexes), 0, count - 1,
                                                  std::move(starts), 0, lastStart);
}

inline void addExpression(QVInstance& instance, int row, NodePtr root) {
  NonlinearExpressions& part = *instance.instanceData.nonlinearExpressions;
  appendEntry(part.numberOfNonlinearExpressions, part.nl, {row, QVExpressionTree(std::move(root))});
}

inline void addQuadraticTerm(QVInstance& instance, QuadraticTerm term) {
  QuadraticCoefficients& part = *instance.instanceData.quadraticCoefficients;
  appendEntry(part.numberOfQuadraticTerms, part.qTerm, term);
}

// The root must not be null, as it is dereferenced.
inline std::string infix(const NodePtr& root) {
  std::string text;
  appendInfix(text, *root);
  return text;
}

}  // namespace qv::test
