#pragma once

#include "option/QVOption.h"

// The children of the general, system, service and job parts: where each is stored, and the
// messages that refuse it.

namespace qv::qvol {

/// A part takes each kind of child once.
struct ChildRule {
  const char* repeated;
  const char* refused;  ///< When the setter returns false.
};

struct TextRule : ChildRule {
  bool (QVOption::*set)(std::string text);
};

/// A text with a type from a vocabulary, whose first word is the default.
struct TypedTextRule : ChildRule {
  bool (QVOption::*set)(std::string text, std::string type);
  Vocabulary types;
  const char* unknownType;
};

struct QuantityRule : ChildRule {
  bool (QVOption::*set)(std::string unit, std::string description, double value);
  const char* defaultUnit;
};

struct OtherOptionsRule : ChildRule {
  bool (QVOption::*append)(std::string name, std::string value, std::string description);
};

/// A list of the job part, of texts or of path pairs. Its messages are made from its names.
struct JobListRule {
  const char* element;
  const char* entryNoun;
  bool (QVOption::*setTexts)(int n, TextSpan texts);  ///< Null for path pairs.
  int pathPairKind = 0;
  const char* refusedPrefix = "";
};

// clang-format off
inline constexpr TextRule
    kServiceURI{{"only one <serviceURI> element allowed", "setServiceURI failed"},
                &QVOption::setServiceURI},
    kServiceName{{"only one serviceName element allowed", "setServiceName failed"},
                 &QVOption::setServiceName},
    kInstanceName{{"only one instanceName element allowed", "setInstanceName failed"},
                  &QVOption::setInstanceName},
    kJobID{{"only one jobID element allowed", "setJobID failed"}, &QVOption::setJobID},
    kSolverToInvoke{{"only one solverToInvoke element allowed", "setSolverToInvoke failed"},
                    &QVOption::setSolverToInvoke},
    kLicense{{"only one <license> element allowed", "setLicense failed"}, &QVOption::setLicense},
    kUserName{{"only one <username> element allowed", "setUsername failed"},
              &QVOption::setUserName},
    kPassword{{"only one <password> element allowed", "setPassword failed"},
              &QVOption::setPassword},
    kServiceType{{"only one type element allowed",
                  "setServiceType failed; current system state not recognized"},
                 &QVOption::setServiceType},
    kRequestedStartTime{{"only one requestedStartTime element allowed",
                         "setRequestedStartTime failed"},
                        &QVOption::setRequestedStartTime};

inline constexpr TypedTextRule
    kInstanceLocation{{"only one instanceLocation element allowed", "setInstanceLocation failed"},
                      &QVOption::setInstanceLocation, InstanceLocationType,
                      "instance location type not recognized"},
    kContact{{"only one <contact> element allowed", "setContact failed"},
             &QVOption::setContact, ContactTransportType, "transport type not recognized"};

inline constexpr QuantityRule
    kMinDiskSpace{{"only one minDiskSpace element allowed", "setMinDiskSpace failed"},
                  &QVOption::setMinDiskSpace, "byte"},
    kMinMemorySize{{"only one minMemory element allowed", "setMinMemorySize failed"},
                   &QVOption::setMinMemorySize, "byte"},
    kMinCPUSpeed{{"only one minCPUSpeed element allowed", "setMinCPUSpeed failed"},
                 &QVOption::setMinCPUSpeed, "hertz"};

inline constexpr ChildRule
    kMinCPUNumber{"only one minCPUNumber element allowed", "setMinCPUNumber failed"},
    kMaxTime{"only one <maxTime> element allowed", "max time request could not be honored"};

inline constexpr OtherOptionsRule
    kOtherGeneralOptions{{"only one <general> <other> element allowed",
                          "setOtherGeneralOption failed"}, &QVOption::setAnOtherGeneralOption},
    kOtherSystemOptions{{"only one <system> <other> element allowed",
                         "setOtherSystemOption failed"}, &QVOption::setAnOtherSystemOption},
    kOtherServiceOptions{{"only one <service> <other> element allowed",
                          "setOtherServiceOption failed"}, &QVOption::setAnOtherServiceOption},
    kOtherJobOptions{{"only one <job> <other> element allowed", "setOtherJobOption failed"},
                     &QVOption::setAnOtherJobOption};

inline constexpr JobListRule
    kDependencies{"<dependencies>", "job IDs", &QVOption::setJobDependencies, 0, "<job> "},
    kRequiredDirectories{"<requiredDirectories>", "paths", &QVOption::setRequiredDirectories},
    kRequiredFiles{"<requiredFiles>", "paths", &QVOption::setRequiredFiles},
    kDirectoriesToMake{"<directoriesToMake>", "paths", &QVOption::setDirectoriesToMake},
    kFilesToMake{"<filesToMake>", "paths", &QVOption::setFilesToMake},
    kFilesToDelete{"<filesToDelete>", "paths", &QVOption::setFilesToDelete},
    kDirectoriesToDelete{"<directoriesToDelete>", "paths", &QVOption::setDirectoriesToDelete},
    kProcessesToKill{"<processesToKill>", "process IDs", &QVOption::setProcessesToKill},
    kInputDirectoriesToMove{"<inputDirectoriesToMove>", "path pairs", nullptr,
                            PathPairKind::inputDirectories},
    kInputFilesToMove{"<inputFilesToMove>", "path pairs", nullptr, PathPairKind::inputFiles},
    kOutputFilesToMove{"<outputFilesToMove>", "path pairs", nullptr, PathPairKind::outputFiles},
    kOutputDirectoriesToMove{"<outputDirectoriesToMove>", "path pairs", nullptr,
                             PathPairKind::outputDirectories};
// clang-format on

}  // namespace qv::qvol
