#pragma once

#include <vector>

#include "common/Array.h"
#include "common/Model.h"

// The containers that carry bulk numeric data between readers, the instance and the solvers.
// Their counts are the sizes of their arrays.

namespace qv {

struct SparseVector {
  Array<int> indexes;
  Array<double> values;

  SparseVector() = default;
  explicit SparseVector(int count) : indexes(count), values(count) {}

  int count() const { return sizeOf(values); }
  bool ownsArrays() const { return indexes.owns() && values.owns(); }
};

/// Compressed storage: major line k (a column or a row) has the entries from starts[k] up to
/// starts[k + 1], and `indexes` holds their minor indexes.
struct SparseMatrix {
  bool columnMajor = true;
  Array<int> starts;
  Array<int> indexes;
  Array<double> values;

  SparseMatrix() = default;
  SparseMatrix(bool columnMajor, int startCount, int valueCount)
      : columnMajor(columnMajor), starts(startCount), indexes(valueCount), values(valueCount) {}

  int startCount() const { return sizeOf(starts); }
  int valueCount() const { return sizeOf(values); }
  bool ownsArrays() const { return starts.owns() && indexes.owns() && values.owns(); }

  /// Shows nothing.
  bool display(int /*secondaryDimension*/) const { return true; }
};

/// The constraint Jacobian, row by row. The first constantCounts[i] entries of row i are constant:
/// their variables do not occur in the row's nonlinear part.
struct SparseJacobianMatrix {
  Array<int> starts;
  Array<int> constantCounts;
  Array<int> indexes;
  Array<double> values;

  SparseJacobianMatrix() = default;
  SparseJacobianMatrix(int startCount, int valueCount)
      : starts(startCount), constantCounts(startCount), indexes(valueCount), values(valueCount) {}

  int startCount() const { return sizeOf(starts); }
  int valueCount() const { return sizeOf(values); }
  bool ownsArrays() const {
    return starts.owns() && constantCounts.owns() && indexes.owns() && values.owns();
  }
};

/// The upper triangle of a Hessian as triplets: rows[k] <= columns[k].
struct SparseHessianMatrix {
  Array<int> rows;
  Array<int> columns;
  Array<double> values;

  int count() const { return sizeOf(values); }
  bool ownsArrays() const { return rows.owns() && columns.owns() && values.owns(); }
};

/// Term k is termCoef[k] * x[termIdxOne[k]] * x[termIdxTwo[k]] in row termIdx[k], which is a
/// constraint index or a negative objective index.
struct QuadraticTerms {
  std::vector<int> termIdx;
  std::vector<int> termIdxOne;
  std::vector<int> termIdxTwo;
  std::vector<double> termCoef;
};

}  // namespace qv
