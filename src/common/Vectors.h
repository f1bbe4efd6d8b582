#pragma once

#include <span>

#include "common/Array.h"

// Dense vectors as documents hold them. `numberOfEl` is the count that the document declares.

namespace qv {

struct IntVector {
  int numberOfEl = 0;
  Array<int> el;

  IntVector() = default;
  explicit IntVector(int size) : numberOfEl(size), el(size) {}
  explicit IntVector(Array<int> elements);

  bool ownsArrays() const { return el.owns(); }
  int getNumberOfEl() const { return numberOfEl; }

  /// Throws ErrorClass when there is no element j.
  int getEl(int j) const;

  /// Copies the elements, as many as the destination has room for.
  bool getEl(std::span<int> destination) const;

  bool extendIntVector(int element);
  bool setIntVector(std::span<const int> elements);

  bool IsEqual(const IntVector& other) const;

  /// Up to four elements from `lowest` to `highest`; the density plays no part.
  bool setRandom(double density, bool conformant, int lowest, int highest);
};

struct DoubleVector {
  int numberOfEl = 0;
  Array<double> el;

  DoubleVector() = default;
  explicit DoubleVector(Array<double> elements);

  bool ownsArrays() const { return el.owns(); }
  bool IsEqual(const DoubleVector& other) const;
};

}  // namespace qv
