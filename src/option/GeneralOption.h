/*
 * Holds what a request says about the service, the job and the user, apart from the problem
 * itself. Plain texts start empty, while location, contact and other options are optional, so an
 * absent element differs from one with default contents.
 */
#pragma once

#include <optional>
#include <string>

#include "common/Vocabulary.h"
#include "option/OtherOptions.h"

namespace qv {

// Being inline, the constant has one definition however many source files include the header.
inline constexpr auto InstanceLocationType = vocabulary("local", "http", "ftp");
inline constexpr auto ContactTransportType = vocabulary("qvp", "http", "smtp", "ftp", "other");

struct InstanceLocationOption {
  // The default has to stay one of the words in InstanceLocationType.
  std::string locationType = "local";
  std::string value;

  bool IsEqual(const InstanceLocationOption& that) const;
  bool setRandom(double density, bool conformant);
};

struct ContactOption {
  std::string transportType = "qvp";
  std::string value;

  bool IsEqual(const ContactOption& that) const;
  bool setRandom(double density, bool conformant);
};

/// Who asks which service to solve what.
struct GeneralOption {
  std::string serviceURI;
  std::string serviceName;
  std::string instanceName;
  std::optional<InstanceLocationOption> instanceLocation;
  std::string jobID;
  std::string solverToInvoke;
  std::string license;
  std::string userName;
  std::string password;
  std::optional<ContactOption> contact;
  std::optional<OtherOptions> otherOptions;

  bool IsEqual(const GeneralOption& that) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
