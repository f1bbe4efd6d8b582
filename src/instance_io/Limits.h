#pragma once

#include <unistd.h>

#include <new>

#include "common/ErrorClass.h"
#include "common/Numbers.h"

// What a size from a file must be brought within before it reaches the model.

namespace qv {

/// Throws std::bad_alloc when the machine cannot hold this much. A few bytes of a file can stand
/// for any amount of data, and the system would grant the memory and kill the process on using it.
inline void requireMemory(double bytes) {
  static const double installed =
      static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  if (installed > 0 && bytes > installed) throw std::bad_alloc();
}

}  // namespace qv
