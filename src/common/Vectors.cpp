/*
 * Keeps the declared count and the array of a vector in step where elements are set or added, and
 * checks both where one is read. The two are separate because a document may declare a count that
 * its array does not have.
 */
#include "common/Vectors.h"

#include <algorithm>

#include "common/Equality.h"
#include "common/ErrorClass.h"
#include "common/Model.h"
#include "common/Random.h"

namespace qv {

// numberOfEl is declared before el, so the size is read while `elements` still holds its array.
// Swapping the two fields would read it after the move.
IntVector::IntVector(Array<int> elements) : numberOfEl(sizeOf(elements)), el(std::move(elements)) {}

int IntVector::getEl(int j) const {
  // The declared count and the array can differ, so j has to pass both.
  if (j >= numberOfEl || !hasIndex(el, j)) {
    throw ErrorClass("Attempting to access undefined memory in IntVector::getEl(j)");
  }
  return el[j];
}

bool IntVector::getEl(std::span<int> destination) const {
  // A short destination gets the first elements only, and the result is still true.
  std::copy_n(el.begin(), std::min(el.size(), destination.size()), destination.begin());
  return true;
}

bool IntVector::extendIntVector(int element) {
  el.push_back(element);
  // Takes the count from the array, which also replaces a declared count that did not match it.
  numberOfEl = sizeOf(el);
  return true;
}

bool IntVector::setIntVector(std::span<const int> elements) {
  *this = IntVector(Array<int>::copyOf(elements));
  return true;
}

bool IntVector::IsEqual(const IntVector& other) const {
  return equalLists(*this, other, &IntVector::numberOfEl, &IntVector::el);
}

bool IntVector::setRandom(double /*density*/, bool conformant, int lowest, int highest) {
  numberOfEl = drawCount();
  // The count has to be drawn first, since the array length is drawn from it.
  el = Array<int>(drawEntryCount(numberOfEl, conformant));
  for (int& element : el) element = static_cast<int>(QViRand(lowest, highest));
  return true;
}

DoubleVector::DoubleVector(Array<double> elements)
    : numberOfEl(sizeOf(elements)), el(std::move(elements)) {}

bool DoubleVector::IsEqual(const DoubleVector& other) const {
  return equalLists(*this, other, &DoubleVector::numberOfEl, &DoubleVector::el);
}

}  // namespace qv
