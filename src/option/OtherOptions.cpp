#include "option/OtherOptions.h"

#include "option/ListOperations.h"

namespace qv {

bool OtherOption::IsEqual(const OtherOption& that) const {
  using T = OtherOption;
  return equalMembers(*this, that, &T::name, &T::value, &T::description);
}

bool OtherOption::setRandom(double density, bool conformant) {
  if (drawWithDensity(density) || conformant) name = kRandomString;
  fillTexts(density, value, description);
  return true;
}

bool OtherOptions::addOther(std::string name, std::string value, std::string description) {
  if (name.empty()) return refuseAloud("the name of an option cannot be empty.");
  return addEntry(*this, {std::move(name), std::move(value), std::move(description)});
}

bool OtherOptions::setOther(int n, std::span<const OtherOption> others) {
  return setEntries(*this, n, others);
}

}  // namespace qv
