#pragma once

#include <vector>

#include "common/Sparse.h"
#include "instance/NonlinearRows.h"

namespace qv {

/// The constraint Jacobian. A row has first the linear terms of those variables that are not in its
/// nonlinear part, which are constant, and then one entry for each variable that is, ascending.
class JacobianStructure {
 public:
  /// `rowMajor` holds the linear coefficients and is null when there are none.
  JacobianStructure(const NonlinearRows& rows, const SparseMatrix* rowMajor, int constraintCount,
                    int variableCount);
  JacobianStructure(const JacobianStructure&) = delete;
  JacobianStructure& operator=(const JacobianStructure&) = delete;

  /// A view of this object's arrays.
  SparseJacobianMatrix matrix;

  /// Row by row, the linear terms that count as nonlinear because their variables do.
  SparseMatrix mergedTerms;

 private:
  std::vector<int> m_miJacobianStarts;
  std::vector<int> m_miJacobianConstantCounts;
  std::vector<int> m_miJacobianIndexes;
  std::vector<double> m_mdJacobianValues;
};

}  // namespace qv
