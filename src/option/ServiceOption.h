#pragma once

#include <optional>
#include <string>

#include "common/Vocabulary.h"
#include "option/OtherOptions.h"

namespace qv {

inline constexpr auto ServiceType =
    vocabulary("analyzer", "solver", "scheduler", "modeler", "registry", "agent", "simulations");

/// The kind of service that is wanted.
struct ServiceOption {
  std::string type = "solver";
  std::optional<OtherOptions> otherOptions;

  bool IsEqual(const ServiceOption& that) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
