#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/GeneralTypes.h"
#include "common/Vocabulary.h"

// The parts of a result that describe the run: general, system, service and job. Members carry the
// names of the QVrL elements and attributes.

namespace qv {

inline constexpr auto GeneralStatusType = vocabulary("error", "warning", "normal");
inline constexpr auto ServiceState =
    vocabulary("busy", "busyButAccepting", "idle", "idleButNotAccepting", "noResponse");
inline constexpr auto JobStatus = vocabulary("waiting", "running", "killed", "finished", "unknown");
inline constexpr auto TimeType = vocabulary("cpuTime", "elapsedTime", "other");
inline constexpr auto TimeCategory = vocabulary("total", "input", "preprocessing", "optimization",
                                                "postprocessing", "output", "other");

struct OtherResult {
  std::string name;
  std::string value;
  std::string description;

  bool IsEqual(const OtherResult& that) const;
  bool setRandom(double density, bool conformant);
};

struct OtherResults {
  int numberOfOtherResults = 0;
  std::vector<OtherResult> other;

  bool IsEqual(const OtherResults& that) const;
  bool setRandom(double density, bool conformant);
};

struct GeneralSubstatus {
  std::string name;
  std::string description;

  bool IsEqual(const GeneralSubstatus& that) const;
  bool setRandom(double density, bool conformant);
};

struct GeneralStatus {
  int numberOfSubstatuses = 0;
  std::string type;
  std::string description;
  std::vector<GeneralSubstatus> substatus;

  bool IsEqual(const GeneralStatus& that) const;
  bool setRandom(double density, bool conformant);
};

struct GeneralResult {
  std::optional<GeneralStatus> generalStatus;
  std::string message;
  std::string serviceURI;
  std::string serviceName;
  std::string instanceName;
  std::string jobID;
  std::string solverInvoked;
  std::string timeStamp;
  std::optional<OtherResults> otherResults;

  bool IsEqual(const GeneralResult& that) const;
  bool setRandom(double density, bool conformant);
};

struct SystemResult {
  std::string systemInformation;
  std::optional<StorageCapacity> availableDiskSpace;
  std::optional<StorageCapacity> availableMemory;
  std::optional<CPUSpeed> availableCPUSpeed;
  std::optional<CPUNumber> availableCPUNumber;
  std::optional<OtherResults> otherResults;

  bool IsEqual(const SystemResult& that) const;
  bool setRandom(double density, bool conformant);
};

/// The date and time that stands for "not set".
inline constexpr const char* kUnsetResultTime = "1970-01-01T00:00:00-00:00";

/// Every default means "not set" and is not written.
struct ServiceResult {
  std::string currentState = "unknown";
  int currentJobCount = -1;
  int totalJobsSoFar = -1;
  std::string timeServiceStarted = kUnsetResultTime;
  double serviceUtilization = -1;
  std::optional<OtherResults> otherResults;

  bool IsEqual(const ServiceResult& that) const;
  bool setRandom(double density, bool conformant);
};

struct TimeMeasurement : TimeSpan {
  std::string type = "elapsedTime";
  std::string category = "total";
  std::string description;

  bool IsEqual(const TimeMeasurement& that) const;
  bool setRandom(double density, bool conformant);
};

struct TimingInformation {
  int numberOfTimes = 0;
  std::vector<TimeMeasurement> time;

  bool IsEqual(const TimingInformation& that) const;
  bool setRandom(double density, bool conformant);
};

/// Every default means "not set" and is not written.
struct JobResult {
  std::string status = "finished";
  std::string submitTime = kUnsetResultTime;
  std::string scheduledStartTime = kUnsetResultTime;
  std::string actualStartTime = kUnsetResultTime;
  std::string endTime = kUnsetResultTime;
  std::optional<TimingInformation> timingInformation;
  std::optional<StorageCapacity> usedDiskSpace;
  std::optional<StorageCapacity> usedMemory;
  std::optional<CPUSpeed> usedCPUSpeed;
  std::optional<CPUNumber> usedCPUNumber;
  std::optional<OtherResults> otherResults;

  bool IsEqual(const JobResult& that) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
