#pragma once

#include <string_view>

// The comparison of instances traces its way on standard output: each object that it visits writes
// "Start comparing in" and its class name, so the last line shows where two instances differ.
// Unlike in the other models a NaN equals nothing, except as the weight of an objective.

namespace qv {

/// Writes the trace of a comparison in which an object is absent, and tells whether both are.
bool compareAbsent(std::string_view className, bool firstPresent, bool secondPresent);

/// IsEqual for a QVInstance or a class of instance/InstanceData.h; either object may be absent.
template <class Part>
bool IsEqual(const Part* first, const Part* second) {
  if (first && second) return first->IsEqual(*second);
  return compareAbsent(Part::kClassName, first != nullptr, second != nullptr);
}

}  // namespace qv
