// The getters of the header and of the general, system, service and job parts.

#include "common/ErrorClass.h"
#include "option/ListOperations.h"
#include "option/QVOption.h"

namespace qv {
namespace {

template <class List>
EntrySpan<List> jobList(const std::optional<JobOption>& job, std::optional<List> JobOption::*list,
                        const std::string& listName, const char* wanted) {
  if (const List* found = reach(job, list)) return entriesOf(found);
  throw ErrorClass('<' + (job ? listName : "job") + "> object must be defined before getting the " +
                   wanted);
}

}  // namespace

std::string QVOption::getFileName() const {
  return valueOr(reach(optionHeader, &GeneralFileHeader::name));
}

std::string QVOption::getFileSource() const {
  return valueOr(reach(optionHeader, &GeneralFileHeader::source));
}

std::string QVOption::getFileDescription() const {
  return valueOr(reach(optionHeader, &GeneralFileHeader::description));
}

std::string QVOption::getFileCreator() const {
  return valueOr(reach(optionHeader, &GeneralFileHeader::fileCreator));
}

std::string QVOption::getFileLicence() const {
  return valueOr(reach(optionHeader, &GeneralFileHeader::licence));
}

// ---- General

std::string QVOption::getServiceURI() const {
  return valueOr(reach(general, &GeneralOption::serviceURI));
}

std::string QVOption::getServiceName() const {
  return valueOr(reach(general, &GeneralOption::serviceName));
}

std::string QVOption::getInstanceName() const {
  return valueOr(reach(general, &GeneralOption::instanceName));
}

std::string QVOption::getJobID() const { return valueOr(reach(general, &GeneralOption::jobID)); }

std::string QVOption::getSolverToInvoke() const {
  return valueOr(reach(general, &GeneralOption::solverToInvoke));
}

std::string QVOption::getLicense() const {
  return valueOr(reach(general, &GeneralOption::license));
}

std::string QVOption::getUserName() const {
  return valueOr(reach(general, &GeneralOption::userName));
}

std::string QVOption::getPassword() const {
  return valueOr(reach(general, &GeneralOption::password));
}

std::string QVOption::getInstanceLocation() const {
  return valueOr(reach(general, &GeneralOption::instanceLocation, &InstanceLocationOption::value));
}

std::string QVOption::getInstanceLocationType() const {
  return valueOr(
      reach(general, &GeneralOption::instanceLocation, &InstanceLocationOption::locationType));
}

std::string QVOption::getContact() const {
  return valueOr(reach(general, &GeneralOption::contact, &ContactOption::value));
}

std::string QVOption::getContactTransportType() const {
  return valueOr(reach(general, &GeneralOption::contact, &ContactOption::transportType));
}

// ---- System

double QVOption::getMinDiskSpace() const {
  return valueOr(reach(system, &SystemOption::minDiskSpace, &StorageCapacity::value));
}

std::string QVOption::getMinDiskSpaceUnit() const {
  return valueOr(reach(system, &SystemOption::minDiskSpace, &StorageCapacity::unit));
}

std::string QVOption::getMinDiskSpaceDescription() const {
  return valueOr(reach(system, &SystemOption::minDiskSpace, &StorageCapacity::description));
}

double QVOption::getMinMemorySize() const {
  return valueOr(reach(system, &SystemOption::minMemorySize, &StorageCapacity::value));
}

std::string QVOption::getMinMemoryUnit() const {
  return valueOr(reach(system, &SystemOption::minMemorySize, &StorageCapacity::unit));
}

std::string QVOption::getMinMemoryDescription() const {
  return valueOr(reach(system, &SystemOption::minMemorySize, &StorageCapacity::description));
}

double QVOption::getMinCPUSpeed() const {
  return valueOr(reach(system, &SystemOption::minCPUSpeed, &CPUSpeed::value));
}

std::string QVOption::getMinCPUSpeedUnit() const {
  return valueOr(reach(system, &SystemOption::minCPUSpeed, &CPUSpeed::unit));
}

std::string QVOption::getMinCPUSpeedDescription() const {
  return valueOr(reach(system, &SystemOption::minCPUSpeed, &CPUSpeed::description));
}

int QVOption::getMinCPUNumber() const {
  return valueOr(reach(system, &SystemOption::minCPUNumber, &CPUNumber::value));
}

std::string QVOption::getMinCPUNumberDescription() const {
  return valueOr(reach(system, &SystemOption::minCPUNumber, &CPUNumber::description));
}

// ---- Service

std::string QVOption::getServiceType() const {
  return valueOr(reach(service, &ServiceOption::type));
}

// ---- Job

double QVOption::getMaxTime() const {
  return valueOr(reach(job, &JobOption::maxTime, &TimeSpan::value));
}

std::string QVOption::getMaxTimeUnit() const {
  return valueOr(reach(job, &JobOption::maxTime, &TimeSpan::unit));
}

std::string QVOption::getRequestedStartTime() const {
  return valueOr(reach(job, &JobOption::requestedStartTime));
}

int QVOption::getNumberOfJobDependencies() const {
  return countOf(reach(job, &JobOption::dependencies), 0);
}

TextSpan QVOption::getJobDependencies() const {
  return jobList(job, &JobOption::dependencies, "dependencies", "jobIDs");
}

int QVOption::getNumberOfRequiredDirectories() const {
  return countOf(reach(job, &JobOption::requiredDirectories), 0);
}

TextSpan QVOption::getRequiredDirectories() const {
  return jobList(job, &JobOption::requiredDirectories, "requiredDirectories", "paths");
}

int QVOption::getNumberOfRequiredFiles() const {
  return countOf(reach(job, &JobOption::requiredFiles), 0);
}

TextSpan QVOption::getRequiredFiles() const {
  return jobList(job, &JobOption::requiredFiles, "requiredFiles", "paths");
}

int QVOption::getNumberOfDirectoriesToMake() const {
  return countOf(reach(job, &JobOption::directoriesToMake), 0);
}

TextSpan QVOption::getDirectoriesToMake() const {
  return jobList(job, &JobOption::directoriesToMake, "directoriesToMake", "paths");
}

int QVOption::getNumberOfFilesToMake() const {
  return countOf(reach(job, &JobOption::filesToMake), 0);
}

TextSpan QVOption::getFilesToMake() const {
  return jobList(job, &JobOption::filesToMake, "filesToMake", "paths");
}

int QVOption::getNumberOfInputDirectoriesToMove() const {
  return countOf(reach(job, &JobOption::inputDirectoriesToMove), 0);
}

std::span<const PathPair> QVOption::getInputDirectoriesToMove() const {
  return jobList(job, &JobOption::inputDirectoriesToMove, "inputDirectoriesToMove", "paths");
}

int QVOption::getNumberOfInputFilesToMove() const {
  return countOf(reach(job, &JobOption::inputFilesToMove), 0);
}

std::span<const PathPair> QVOption::getInputFilesToMove() const {
  return jobList(job, &JobOption::inputFilesToMove, "inputFilesToMove", "paths");
}

int QVOption::getNumberOfOutputFilesToMove() const {
  return countOf(reach(job, &JobOption::outputFilesToMove), 0);
}

std::span<const PathPair> QVOption::getOutputFilesToMove() const {
  return jobList(job, &JobOption::outputFilesToMove, "outputFilesToMove", "paths");
}

int QVOption::getNumberOfOutputDirectoriesToMove() const {
  return countOf(reach(job, &JobOption::outputDirectoriesToMove), 0);
}

std::span<const PathPair> QVOption::getOutputDirectoriesToMove() const {
  return jobList(job, &JobOption::outputDirectoriesToMove, "outputDirectoriesToMove", "paths");
}

int QVOption::getNumberOfFilesToDelete() const {
  return countOf(reach(job, &JobOption::filesToDelete), 0);
}

TextSpan QVOption::getFilesToDelete() const {
  return jobList(job, &JobOption::filesToDelete, "filesToDelete", "paths");
}

int QVOption::getNumberOfDirectoriesToDelete() const {
  return countOf(reach(job, &JobOption::directoriesToDelete), 0);
}

TextSpan QVOption::getDirectoriesToDelete() const {
  return jobList(job, &JobOption::directoriesToDelete, "directoriesToDelete", "paths");
}

int QVOption::getNumberOfProcessesToKill() const {
  return countOf(reach(job, &JobOption::processesToKill), 0);
}

TextSpan QVOption::getProcessesToKill() const {
  return jobList(job, &JobOption::processesToKill, "processesToKill", "processes");
}

// ---- The other options of the four parts

int QVOption::getNumberOfOtherGeneralOptions() const {
  return countOf(reach(general, &GeneralOption::otherOptions), 0);
}

std::span<const OtherOption> QVOption::getOtherGeneralOptions() const {
  return entriesOf(reach(general, &GeneralOption::otherOptions));
}

int QVOption::getNumberOfOtherSystemOptions() const {
  return countOf(reach(system, &SystemOption::otherOptions), 0);
}

std::span<const OtherOption> QVOption::getOtherSystemOptions() const {
  return entriesOf(reach(system, &SystemOption::otherOptions));
}

int QVOption::getNumberOfOtherServiceOptions() const {
  return countOf(reach(service, &ServiceOption::otherOptions), 0);
}

std::span<const OtherOption> QVOption::getOtherServiceOptions() const {
  return entriesOf(reach(service, &ServiceOption::otherOptions));
}

int QVOption::getNumberOfOtherJobOptions() const {
  return countOf(reach(job, &JobOption::otherOptions), 0);
}

std::span<const OtherOption> QVOption::getOtherJobOptions() const {
  return entriesOf(reach(job, &JobOption::otherOptions));
}

std::vector<const OtherOption*> QVOption::getAllOtherOptions() const {
  std::vector<const OtherOption*> all;
  for (const auto list : {getOtherGeneralOptions(), getOtherSystemOptions(),
                          getOtherServiceOptions(), getOtherJobOptions()}) {
    for (const OtherOption& option : list) all.push_back(&option);
  }
  return all;
}

}  // namespace qv
