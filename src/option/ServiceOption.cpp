#include "option/ServiceOption.h"

namespace qv {

bool ServiceOption::IsEqual(const ServiceOption& that) const {
  return equalMembers(*this, that, &ServiceOption::type, &ServiceOption::otherOptions);
}

bool ServiceOption::setRandom(double density, bool conformant) {
  if (drawWithDensity(density)) type = drawWord(conformant, "solver", "agent", "spy");
  fillParts(density, conformant, otherOptions);
  return true;
}

}  // namespace qv
