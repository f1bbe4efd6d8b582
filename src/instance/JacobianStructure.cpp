/*
 * Builds the constraint Jacobian in one pass over the rows, combining each row's nonlinear
 * variables with its linear coefficients. A linear term whose variable is also nonlinear goes to
 * mergedTerms, the others become constant entries. The public matrix only views the private
 * vectors, so it is set up after they are complete.
 */
#include "instance/JacobianStructure.h"

#include <algorithm>
#include <utility>

#include "common/Model.h"

namespace qv {

JacobianStructure::JacobianStructure(const NonlinearRows& rows, const SparseMatrix* rowMajor,
                                     int constraintCount, int variableCount) {
  std::vector<int> latestRow(variableCount, -1);  // of the nonlinear parts that hold the variable
  std::vector<int> variables;
  mergedTerms.columnMajor = false;
  mergedTerms.starts.push_back(0);
  m_miJacobianStarts.push_back(0);

  for (int idx = 0; idx < constraintCount; ++idx) {
    variables.clear();
    if (const NonlinearRow* row = rows.find(idx)) {
      forEachVariable(*row, [&](int variable) {
        // Stamping the variable with the row number drops repeats without clearing the array for
        // each row.
        if (std::exchange(latestRow[variable], idx) != idx) variables.push_back(variable);
      });
      std::ranges::sort(variables);
    }

    const int end = rowMajor ? rowMajor->starts[idx + 1] : 0;
    for (int k = rowMajor ? rowMajor->starts[idx] : 0; k < end; ++k) {
      const int variable = rowMajor->indexes[k];
      const double value = rowMajor->values[k];
      // For 3*x0 + 2*x1 with the nonlinear part x1*x1, x0 gets the constant entry 3 and 2*x1 goes
      // to mergedTerms.
      if (latestRow[variable] != idx) {
        m_miJacobianIndexes.push_back(variable);
        m_mdJacobianValues.push_back(value);
      } else if (value < 0 || value > 0) {
        mergedTerms.indexes.push_back(variable);
        mergedTerms.values.push_back(value);
      }
    }
    mergedTerms.starts.push_back(mergedTerms.valueCount());
    m_miJacobianConstantCounts.push_back(sizeOf(m_miJacobianIndexes) - m_miJacobianStarts.back());

    m_miJacobianIndexes.insert(m_miJacobianIndexes.end(), variables.begin(), variables.end());
    // The entries of nonlinear variables start at zero.
    m_mdJacobianValues.resize(m_miJacobianIndexes.size());
    m_miJacobianStarts.push_back(sizeOf(m_miJacobianIndexes));
  }

  // Borrowing earlier would leave dangling views, as a growing vector moves its storage.
  matrix.starts = Array<int>::borrow(m_miJacobianStarts);
  matrix.constantCounts = Array<int>::borrow(m_miJacobianConstantCounts);
  matrix.indexes = Array<int>::borrow(m_miJacobianIndexes);
  matrix.values = Array<double>::borrow(m_mdJacobianValues);
}

}  // namespace qv
