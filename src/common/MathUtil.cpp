/*
 * Converts a sparse matrix by a counting sort: one pass counts the entries of each new line, a
 * running sum turns the counts into starts, and a second pass puts each entry in its place.
 */
#include "common/MathUtil.h"

#include <algorithm>
#include <numeric>

#include "common/ErrorClass.h"

namespace qv {

std::optional<SparseMatrix> MathUtil::convertLinearConstraintCoefficientMatrixToTheOtherMajor(
    bool columnMajor, std::span<const int> starts, std::span<const int> indexes,
    std::span<const double> values, int dimension) {
  if (starts.size() < 2 || indexes.empty() || values.empty()) return std::nullopt;
  // Sorted starts with both ends checked keep every k of the two passes inside indexes and values.
  if (dimension < 0 || starts.front() < 0 || !std::is_sorted(starts.begin(), starts.end()) ||
      starts.back() > std::min(sizeOf(indexes), sizeOf(values))) {
    throw ErrorClass("the starts of a sparse matrix do not match its entries");
  }

  SparseMatrix other(!columnMajor, dimension + 1, sizeOf(values));
  for (int k = starts.front(); k < starts.back(); ++k) {
    if (indexes[k] < 0 || indexes[k] >= dimension) {
      throw ErrorClass("an index of a sparse matrix is outside of its dimension");
    }
    ++other.starts[indexes[k] + 1];
  }
  std::partial_sum(other.starts.begin(), other.starts.end(), other.starts.begin());

  // Each start serves as its line's cursor and so ends up as the start of the next line.
  for (int line = 0; line + 1 < sizeOf(starts); ++line) {
    for (int k = starts[line]; k < starts[line + 1]; ++k) {
      const int position = other.starts[indexes[k]]++;
      other.indexes[position] = line;
      other.values[position] = values[k];
    }
  }
  // With starts 0 2 3, indexes 0 1 1 and dimension 2, the sums are 0 1 3 and the used cursors 1 3
  // 3; the shift and the zero bring back 0 1 3.
  std::shift_right(other.starts.begin(), other.starts.end(), 1);
  other.starts[0] = 0;
  return other;
}

}  // namespace qv
