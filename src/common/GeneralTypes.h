#pragma once

#include <span>
#include <string>

#include "common/Vectors.h"

// Small values that instance, option and result documents share. They do not check their units;
// the setters of the models do.

namespace qv {

struct GeneralFileHeader {
  std::string name;
  std::string source;
  std::string description;
  std::string fileCreator;
  std::string licence;

  bool setHeader(std::string name, std::string source, std::string description,
                 std::string fileCreator, std::string licence);
  bool IsEqual(const GeneralFileHeader& other) const;
  bool setRandom(double density, bool conformant);
};

/// One value of an enumerated option or result; the elements are the indexes that take it.
struct OtherOptionEnumeration : IntVector {
  std::string value;
  std::string description;

  using IntVector::IntVector;

  std::string getValue() const { return value; }
  std::string getDescription() const { return description; }
  bool setOtherOptionEnumeration(std::string value, std::string description,
                                 std::span<const int> indexes);
  bool IsEqual(const OtherOptionEnumeration& other) const;
  bool setRandom(double density, bool conformant, int lowest, int highest);
};

struct TimeSpan {
  std::string unit = "second";
  double value = 0;

  bool IsEqual(const TimeSpan& other) const;
  bool setRandom(double density, bool conformant);
};

struct CPUNumber {
  std::string description;
  int value = 0;

  bool IsEqual(const CPUNumber& other) const;
  bool setRandom(double density, bool conformant);
};

struct CPUSpeed {
  std::string unit = "hertz";
  std::string description;
  double value = 0;

  bool IsEqual(const CPUSpeed& other) const;
  bool setRandom(double density, bool conformant);
};

struct StorageCapacity {
  std::string unit = "byte";
  std::string description;
  double value = 0;

  bool IsEqual(const StorageCapacity& other) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
