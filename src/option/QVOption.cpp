#include "option/QVOption.h"

namespace qv {

bool QVOption::IsEqual(const QVOption& that) const {
  using T = QVOption;
  return equalMembers(*this, that, &T::optionHeader, &T::general, &T::system, &T::service, &T::job,
                      &T::optimization);
}

bool QVOption::setRandom(double density, bool conformant) {
  fillParts(density, conformant, optionHeader, general, system, service, job, optimization);
  return true;
}

}  // namespace qv
