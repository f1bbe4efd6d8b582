// Reading and setting options by their names.

#include "option/QVOption.h"

namespace qv {
namespace {

// Pairs an option name with a pointer to a QVOption member function. Accessor is a plain function
// type such as int() const, so a table's type fixes the signature of its rows: a getter with
// another return type or without const does not compile there.
template <class Accessor>
struct Named {
  std::string_view name;
  Accessor QVOption::*accessor;
};

// These are the names that getOptionStr accepts. Two differ from their counterparts in
// kTextSetters: instanceLocationType is set as locationType, and contactTransportType as
// transportType.
constexpr Named<std::string() const> kTextGetters[] = {
    {"serviceURI", &QVOption::getServiceURI},
    {"serviceName", &QVOption::getServiceName},
    {"instanceName", &QVOption::getInstanceName},
    {"instanceLocation", &QVOption::getInstanceLocation},
    {"instanceLocationType", &QVOption::getInstanceLocationType},
    {"jobID", &QVOption::getJobID},
    {"solverToInvoke", &QVOption::getSolverToInvoke},
    {"license", &QVOption::getLicense},
    {"userName", &QVOption::getUserName},
    {"password", &QVOption::getPassword},
    {"contact", &QVOption::getContact},
    {"contactTransportType", &QVOption::getContactTransportType},
    {"minDiskSpaceUnit", &QVOption::getMinDiskSpaceUnit},
    {"minMemoryUnit", &QVOption::getMinMemoryUnit},
    {"minCPUSpeedUnit", &QVOption::getMinCPUSpeedUnit},
    {"serviceType", &QVOption::getServiceType},
    {"maxTimeUnit", &QVOption::getMaxTimeUnit},
    {"requestedStartTime", &QVOption::getRequestedStartTime},
};

// The counts can be read by name but not set: setOptionInt knows minCPUNumber alone.
constexpr Named<int() const> kIntGetters[] = {
    {"minCPUNumber", &QVOption::getMinCPUNumber},
    {"numberOfOtherGeneralOptions", &QVOption::getNumberOfOtherGeneralOptions},
    {"numberOfOtherSystemOptions", &QVOption::getNumberOfOtherSystemOptions},
    {"numberOfOtherServiceOptions", &QVOption::getNumberOfOtherServiceOptions},
    {"numberOfOtherJobOptions", &QVOption::getNumberOfOtherJobOptions},
    {"numberOfJobDependencies", &QVOption::getNumberOfJobDependencies},
    {"numberOfRequiredDirectories", &QVOption::getNumberOfRequiredDirectories},
    {"numberOfRequiredFiles", &QVOption::getNumberOfRequiredFiles},
    {"numberOfDirectoriesToMake", &QVOption::getNumberOfDirectoriesToMake},
    {"numberOfFilesToMake", &QVOption::getNumberOfFilesToMake},
    {"numberOfInputDirectoriesToMove", &QVOption::getNumberOfInputDirectoriesToMove},
    {"numberOfInputFilesToMove", &QVOption::getNumberOfInputFilesToMove},
    {"numberOfOutputDirectoriesToMove", &QVOption::getNumberOfOutputDirectoriesToMove},
    {"numberOfOutputFilesToMove", &QVOption::getNumberOfOutputFilesToMove},
    {"numberOfFilesToDelete", &QVOption::getNumberOfFilesToDelete},
    {"numberOfDirectoriesToDelete", &QVOption::getNumberOfDirectoriesToDelete},
    {"numberOfProcessesToKill", &QVOption::getNumberOfProcessesToKill},
    {"numberOfVariables", &QVOption::getNumberOfVariables},
    {"numberOfObjectives", &QVOption::getNumberOfObjectives},
    {"numberOfConstraints", &QVOption::getNumberOfConstraints},
    {"numberOfInitVarValues", &QVOption::getNumberOfInitVarValues},
    {"numberOfInitVarValuesString", &QVOption::getNumberOfInitVarValuesString},
    {"numberOfIntegerVariableBranchingWeights",
     &QVOption::getNumberOfIntegerVariableBranchingWeights},
    {"numberOfSOS", &QVOption::getNumberOfSOS},
    {"numberOfOtherVariableOptions", &QVOption::getNumberOfOtherVariableOptions},
    {"numberOfInitObjValues", &QVOption::getNumberOfInitObjValues},
    {"numberOfInitObjBounds", &QVOption::getNumberOfInitObjBounds},
    {"numberOfOtherObjectiveOptions", &QVOption::getNumberOfOtherObjectiveOptions},
    {"numberOfInitConValues", &QVOption::getNumberOfInitConValues},
    {"numberOfInitDualVarValues", &QVOption::getNumberOfInitDualVarValues},
    {"numberOfOtherConstraintOptions", &QVOption::getNumberOfOtherConstraintOptions},
    {"numberOfSolverOptions", &QVOption::getNumberOfSolverOptions},
};

// The three minimum names lack the Value ending that kDoubleSetters expects; maxTime is spelled
// alike in both.
constexpr Named<double() const> kDoubleGetters[] = {
    {"minDiskSpace", &QVOption::getMinDiskSpace},
    {"minMemory", &QVOption::getMinMemorySize},
    {"minCPUSpeed", &QVOption::getMinCPUSpeed},
    {"maxTime", &QVOption::getMaxTime},
};

// Keyed by the group of options, not by a full option name. The spans own nothing, so a result
// must not be used after the options behind it are gone.
constexpr Named<std::span<const OtherOption>() const> kOtherOptionGetters[] = {
    {"general", &QVOption::getOtherGeneralOptions},
    {"system", &QVOption::getOtherSystemOptions},
    {"service", &QVOption::getOtherServiceOptions},
    {"job", &QVOption::getOtherJobOptions},
};

// solverName and solverToInvoke are two spellings for one setter; only the second can be read
// back.
constexpr Named<bool(std::string)> kTextSetters[] = {
    {"serviceURI", &QVOption::setServiceURI},
    {"serviceName", &QVOption::setServiceName},
    {"instanceName", &QVOption::setInstanceName},
    {"instanceLocation", &QVOption::setInstanceLocation},
    {"locationType", &QVOption::setInstanceLocationType},
    {"jobID", &QVOption::setJobID},
    {"solverName", &QVOption::setSolverToInvoke},
    {"solverToInvoke", &QVOption::setSolverToInvoke},
    {"license", &QVOption::setLicense},
    {"userName", &QVOption::setUserName},
    {"password", &QVOption::setPassword},
    {"contact", &QVOption::setContact},
    {"transportType", &QVOption::setContactTransportType},
    {"minDiskSpaceUnit", &QVOption::setMinDiskSpaceUnit},
    {"minMemoryUnit", &QVOption::setMinMemoryUnit},
    {"minCPUSpeedUnit", &QVOption::setMinCPUSpeedUnit},
    {"serviceType", &QVOption::setServiceType},
    {"maxTimeUnit", &QVOption::setMaxTimeUnit},
    {"requestedStartTime", &QVOption::setRequestedStartTime},
};

constexpr Named<bool(double)> kDoubleSetters[] = {
    {"minDiskSpaceValue", &QVOption::setMinDiskSpace},
    {"minMemoryValue", &QVOption::setMinMemorySize},
    {"minCPUSpeedValue", &QVOption::setMinCPUSpeed},
    {"maxTime", &QVOption::setMaxTime},
};

/// What the accessor of that name answers, or `unknown` when the table has none.
template <class Result>
Result callByName(auto& option, const auto& table, std::string_view name, Result unknown,
                  auto... value) {
  // The names are compared exactly, case included, and the first match wins, so a name should
  // occur once in a table.
  for (const auto& row : table) {
    // Moving inside the loop works because the return ends it: the value is given away at most
    // once. For getters the pack is empty and the accessor is called without arguments.
    if (row.name == name) return (option.*row.accessor)(std::move(value)...);
  }
  return unknown;
}

}  // namespace

// An unknown name yields an empty string, the same as an accessor that returns one.
std::string QVOption::getOptionStr(std::string_view name) const {
  return callByName(*this, kTextGetters, name, std::string());
}

// Each result type has its own table: numberOfSOS is found here, but maxTime, a double, gives -1.
int QVOption::getOptionInt(std::string_view name) const {
  return callByName(*this, kIntGetters, name, -1);
}

// An unknown name gives 0.0, which the caller cannot tell from an accessor's own zero; maxTimeUnit
// is one such name, being text.
double QVOption::getOptionDbl(std::string_view name) const {
  return callByName(*this, kDoubleGetters, name, 0.0);
}

// An unknown group gives an empty span, so a loop over the result simply does nothing.
std::span<const OtherOption> QVOption::getOtherOptions(std::string_view name) const {
  return callByName(*this, kOtherOptionGetters, name, std::span<const OtherOption>());
}

// False has two sources: the name is not in the table, in which case nothing is set, or the setter
// itself returned false.
bool QVOption::setOptionStr(std::string_view name, std::string value) {
  return callByName(*this, kTextSetters, name, false, std::move(value));
}

// The && keeps the setter from running for another name: numberOfVariables returns false and
// changes nothing.
bool QVOption::setOptionInt(std::string_view name, int value) {
  return name == "minCPUNumber" && setMinCPUNumber(value);
}

// maxTime reaches setMaxTime, whereas minMemory matches no row and returns false; minMemoryValue
// is the name to use.
bool QVOption::setOptionDbl(std::string_view name, double value) {
  return callByName(*this, kDoubleSetters, name, false, value);
}

}  // namespace qv
