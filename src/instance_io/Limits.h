#pragma once

#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>

#include "common/ErrorClass.h"
#include "common/Numbers.h"

// What a value or a size from a file must be brought within before it reaches the model.

namespace qv {

/// The model's form of a double: QVDBL_MAX in place of an IEEE infinity. NaN stays.
constexpr double clampInfinity(double value) { return std::clamp(value, -QVDBL_MAX, QVDBL_MAX); }

/// Throws std::bad_alloc when the machine cannot hold this much. A few bytes of a file can stand
/// for any amount of data, and the system would grant the memory and kill the process on using it.
inline void requireMemory(double bytes) {
  static const double installed =
      static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  if (installed > 0 && bytes > installed) throw std::bad_alloc();
}

/// Runs the action, and turns a failed allocation into an ErrorClass that says what was being done.
template <class Action>
void reportingLackOfMemory(const std::string& activity, Action action) {
  try {
    action();
  } catch (const std::bad_alloc&) {
    throw ErrorClass("There is not enough memory to " + activity);
  }
}

}  // namespace qv
