/*
 * Sets, compares and randomly fills the small descriptive types: file header, option enumeration,
 * time span, processor and storage figures. Comparisons go member by member, mostly through
 * equalMembers. The types with a unit share fillQuantity, and density governs each random fill, so
 * a filled object may have only some of its fields drawn.
 */
#include "common/GeneralTypes.h"

#include "common/Equality.h"
#include "common/Random.h"

namespace qv {
namespace {

template <class Quantity>
bool equalQuantities(const Quantity& a, const Quantity& b) {
  return equalMembers(a, b, &Quantity::unit, &Quantity::description, &Quantity::value);
}

// Only the choice of unit depends on conformant; description and value are drawn the same way in
// both cases. A unit or value that is not drawn keeps its former content.
template <class Quantity>
bool fillQuantity(Quantity& quantity, double density, bool conformant, std::string_view firstUnit,
                  std::string_view secondUnit, std::string_view invalidUnit) {
  if (drawWithDensity(density)) {
    quantity.unit = drawWord(conformant, firstUnit, secondUnit, invalidUnit);
  }
  // Decided at compile time, so that the template also accepts a type without a description.
  if constexpr (requires { quantity.description; }) fillTexts(density, quantity.description);
  if (drawWithDensity(density)) quantity.value = drawValue();
  return true;
}

}  // namespace

// Replaces the whole header. The list is positional and all five are strings, so two exchanged
// entries would still compile and end up in the wrong fields.
bool GeneralFileHeader::setHeader(std::string name, std::string source, std::string description,
                                  std::string fileCreator, std::string licence) {
  *this = {std::move(name), std::move(source), std::move(description), std::move(fileCreator),
           std::move(licence)};
  return true;
}

bool GeneralFileHeader::IsEqual(const GeneralFileHeader& other) const {
  using T = GeneralFileHeader;
  return equalMembers(*this, other, &T::name, &T::source, &T::description, &T::fileCreator,
                      &T::licence);
}

bool GeneralFileHeader::setRandom(double density, bool /*conformant*/) {
  fillTexts(density, name, source, description, fileCreator, licence);
  return true;
}

bool OtherOptionEnumeration::setOtherOptionEnumeration(std::string value, std::string description,
                                                       std::span<const int> indexes) {
  this->value = std::move(value);
  this->description = std::move(description);
  // The result is that of the index list alone; value and description have already been replaced
  // by then, whatever it returns.
  return setIntVector(indexes);
}

bool OtherOptionEnumeration::IsEqual(const OtherOptionEnumeration& other) const {
  // The qualified call compares the inherited indexes; unqualified, it would call this method
  // again without end.
  return value == other.value && description == other.description && IntVector::IsEqual(other);
}

bool OtherOptionEnumeration::setRandom(double density, bool conformant, int lowest, int highest) {
  fillTexts(density, value, description);
  // Density counts twice for the indexes: once for whether they are filled at all, then inside the
  // fill.
  if (drawWithDensity(density)) IntVector::setRandom(density, conformant, lowest, highest);
  return true;
}

bool TimeSpan::IsEqual(const TimeSpan& other) const {
  // Compares no description, unlike equalQuantities, which the speed and the capacity use.
  return equalMembers(*this, other, &TimeSpan::unit, &TimeSpan::value);
}

bool TimeSpan::setRandom(double density, bool conformant) {
  return fillQuantity(*this, density, conformant, "second", "tick", "flea");
}

bool CPUNumber::IsEqual(const CPUNumber& other) const {
  return equalMembers(*this, other, &CPUNumber::description, &CPUNumber::value);
}

bool CPUNumber::setRandom(double density, bool /*conformant*/) {
  fillTexts(density, description);
  // The value is a count and there is no unit to draw, so fillQuantity does not serve here.
  if (drawWithDensity(density)) value = drawCount();
  return true;
}

bool CPUSpeed::IsEqual(const CPUSpeed& other) const { return equalQuantities(*this, other); }

bool CPUSpeed::setRandom(double density, bool conformant) {
  return fillQuantity(*this, density, conformant, "hertz", "gigaflops", "bellyflops");
}

bool StorageCapacity::IsEqual(const StorageCapacity& other) const {
  return equalQuantities(*this, other);
}

bool StorageCapacity::setRandom(double density, bool conformant) {
  return fillQuantity(*this, density, conformant, "byte", "megabyte", "overbyte");
}

}  // namespace qv
