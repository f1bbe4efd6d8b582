#pragma once

#include <optional>
#include <span>

#include "common/Sparse.h"

namespace qv {

class MathUtil {
 public:
  /// The same matrix in the other major, in linear time; each new line lists its entries in the
  /// order of the old lines. `dimension` is the old minor dimension.
  ///
  /// Nothing when an array is missing or there is no major line. Throws ErrorClass when the starts
  /// or indexes point outside the matrix.
  static std::optional<SparseMatrix> convertLinearConstraintCoefficientMatrixToTheOtherMajor(
      bool columnMajor, std::span<const int> starts, std::span<const int> indexes,
      std::span<const double> values, int dimension);
};

}  // namespace qv
