#pragma once

#include <optional>

#include "common/GeneralTypes.h"
#include "option/OtherOptions.h"

namespace qv {

/// What the machine that runs the job must offer.
struct SystemOption {
  std::optional<StorageCapacity> minDiskSpace;
  std::optional<StorageCapacity> minMemorySize;
  std::optional<CPUSpeed> minCPUSpeed;
  std::optional<CPUNumber> minCPUNumber;
  std::optional<OtherOptions> otherOptions;

  bool IsEqual(const SystemOption& that) const;
  bool setRandom(double density, bool conformant);
};

// The same requirements as records that stand alone.
using MinDiskSpace = StorageCapacity;
using MinMemorySize = StorageCapacity;
using MinCPUSpeed = CPUSpeed;
using MinCPUNumber = CPUNumber;

}  // namespace qv
