/*
 * Compares and randomly fills the system requirements through helpers that take the members as a
 * list, so a new member has to be added to both lists.
 */
#include "option/SystemOption.h"

namespace qv {

bool SystemOption::IsEqual(const SystemOption& that) const {
  using T = SystemOption;
  return equalMembers(*this, that, &T::minDiskSpace, &T::minMemorySize, &T::minCPUSpeed,
                      &T::minCPUNumber, &T::otherOptions);
}

bool SystemOption::setRandom(double density, bool conformant) {
  fillParts(density, conformant, minDiskSpace, minMemorySize, minCPUSpeed, minCPUNumber,
            otherOptions);
  return true;
}

}  // namespace qv
