// The setters of the header and of the general, system, service and job parts.

#include "common/ErrorClass.h"
#include "option/ListOperations.h"
#include "option/QVOption.h"

namespace qv {
namespace {

template <class T>
bool store(T& member, std::type_identity_t<T> value) {
  member = std::move(value);
  return true;
}

bool storeWord(std::string& member, std::string word, Vocabulary words, std::string_view unknown) {
  return isOneOf(words, word) ? store(member, std::move(word)) : refuseAloud(unknown);
}

}  // namespace

bool QVOption::setOptionHeader(std::string name, std::string source, std::string description,
                               std::string fileCreator, std::string licence) {
  return ensure(optionHeader)
      .setHeader(std::move(name), std::move(source), std::move(description), std::move(fileCreator),
                 std::move(licence));
}

// ---- General

bool QVOption::setServiceURI(std::string serviceURI) {
  return store(ensure(general).serviceURI, std::move(serviceURI));
}

bool QVOption::setServiceName(std::string serviceName) {
  return store(ensure(general).serviceName, std::move(serviceName));
}

bool QVOption::setInstanceName(std::string instanceName) {
  return store(ensure(general).instanceName, std::move(instanceName));
}

bool QVOption::setJobID(std::string jobID) {
  return store(ensure(general).jobID, std::move(jobID));
}

bool QVOption::setSolverToInvoke(std::string solverToInvoke) {
  return store(ensure(general).solverToInvoke, std::move(solverToInvoke));
}

bool QVOption::setLicense(std::string license) {
  return store(ensure(general).license, std::move(license));
}

bool QVOption::setUserName(std::string userName) {
  return store(ensure(general).userName, std::move(userName));
}

bool QVOption::setPassword(std::string password) {
  return store(ensure(general).password, std::move(password));
}

bool QVOption::setInstanceLocation(std::string location) {
  return store(ensure(ensure(general).instanceLocation).value, std::move(location));
}

bool QVOption::setInstanceLocation(std::string location, std::string locationType) {
  return isOneOf(InstanceLocationType, locationType) &&
         store(ensure(general).instanceLocation, {{std::move(locationType), std::move(location)}});
}

bool QVOption::setInstanceLocationType(std::string locationType) {
  InstanceLocationOption& location = ensure(ensure(general).instanceLocation);
  return isOneOf(InstanceLocationType, locationType) &&
         store(location.locationType, std::move(locationType));
}

bool QVOption::setContact(std::string contact) {
  return store(ensure(ensure(general).contact).value, std::move(contact));
}

bool QVOption::setContact(std::string contact, std::string transportType) {
  return isOneOf(ContactTransportType, transportType) &&
         store(ensure(general).contact, {{std::move(transportType), std::move(contact)}});
}

bool QVOption::setContactTransportType(std::string transportType) {
  return storeWord(ensure(ensure(general).contact).transportType, std::move(transportType),
                   ContactTransportType, "transport type not recognized.");
}

bool QVOption::setAnOtherGeneralOption(std::string name, std::string value,
                                       std::string description) {
  return ensure(ensure(general).otherOptions)
      .addOther(std::move(name), std::move(value), std::move(description));
}

bool QVOption::setOtherGeneralOptions(int n, std::span<const OtherOption> others) {
  return replaceList(ensure(ensure(general).otherOptions), &OtherOptions::setOther, n, others);
}

// ---- System

bool QVOption::setMinDiskSpace(double value) {
  return store(ensure(ensure(system).minDiskSpace).value, value);
}

bool QVOption::setMinDiskSpace(std::string unit, std::string description, double value) {
  return isOneOf(StorageUnit, unit) &&
         store(ensure(system).minDiskSpace, {{std::move(unit), std::move(description), value}});
}

bool QVOption::setMinDiskSpaceUnit(std::string unit) {
  return storeWord(ensure(ensure(system).minDiskSpace).unit, std::move(unit), StorageUnit,
                   "disk space unit not recognized.");
}

bool QVOption::setMinMemorySize(double value) {
  return store(ensure(ensure(system).minMemorySize).value, value);
}

bool QVOption::setMinMemorySize(std::string unit, std::string description, double value) {
  return isOneOf(StorageUnit, unit) &&
         store(ensure(system).minMemorySize, {{std::move(unit), std::move(description), value}});
}

bool QVOption::setMinMemoryUnit(std::string unit) {
  return storeWord(ensure(ensure(system).minMemorySize).unit, std::move(unit), StorageUnit,
                   "memory size unit not recognized.");
}

bool QVOption::setMinCPUSpeed(double value) {
  return store(ensure(ensure(system).minCPUSpeed).value, value);
}

bool QVOption::setMinCPUSpeed(std::string unit, std::string description, double value) {
  return isOneOf(CPUSpeedUnit, unit) &&
         store(ensure(system).minCPUSpeed, {{std::move(unit), std::move(description), value}});
}

bool QVOption::setMinCPUSpeedUnit(std::string unit) {
  return storeWord(ensure(ensure(system).minCPUSpeed).unit, std::move(unit), CPUSpeedUnit,
                   "CPU speed unit not recognized.");
}

bool QVOption::setMinCPUNumber(int value) {
  return store(ensure(ensure(system).minCPUNumber).value, value);
}

bool QVOption::setMinCPUNumber(int value, std::string description) {
  return store(ensure(system).minCPUNumber, {{std::move(description), value}});
}

bool QVOption::setAnOtherSystemOption(std::string name, std::string value,
                                      std::string description) {
  return ensure(ensure(system).otherOptions)
      .addOther(std::move(name), std::move(value), std::move(description));
}

bool QVOption::setOtherSystemOptions(int n, std::span<const OtherOption> others) {
  return replaceList(ensure(ensure(system).otherOptions), &OtherOptions::setOther, n, others);
}

// ---- Service

bool QVOption::setServiceType(std::string type) {
  return storeWord(ensure(service).type, std::move(type), ServiceType,
                   "service type not recognized.");
}

bool QVOption::setAnOtherServiceOption(std::string name, std::string value,
                                       std::string description) {
  return ensure(ensure(service).otherOptions)
      .addOther(std::move(name), std::move(value), std::move(description));
}

bool QVOption::setOtherServiceOptions(int n, std::span<const OtherOption> others) {
  return replaceList(ensure(ensure(service).otherOptions), &OtherOptions::setOther, n, others);
}

// ---- Job

bool QVOption::setMaxTime(double value) { return store(ensure(ensure(job).maxTime).value, value); }

bool QVOption::setMaxTime(double value, std::string unit) {
  return isOneOf(TimeUnit, unit) && store(ensure(job).maxTime, {{std::move(unit), value}});
}

bool QVOption::setMaxTimeUnit(std::string unit) {
  return storeWord(ensure(ensure(job).maxTime).unit, std::move(unit), TimeUnit,
                   "time unit not recognized.");
}

bool QVOption::setRequestedStartTime(std::string requestedStartTime) {
  return store(ensure(job).requestedStartTime, std::move(requestedStartTime));
}

bool QVOption::setAnotherJobDependency(std::string jobID) {
  return ensure(ensure(job).dependencies).addJobID(std::move(jobID));
}

bool QVOption::setJobDependencies(int n, TextSpan jobIDs) {
  return replaceList(ensure(ensure(job).dependencies), &JobDependencies::setJobID, n, jobIDs);
}

bool QVOption::setAnotherRequiredDirectory(std::string path) {
  return ensure(ensure(job).requiredDirectories).addPath(std::move(path));
}

bool QVOption::setRequiredDirectories(int n, TextSpan paths) {
  return replaceList(ensure(ensure(job).requiredDirectories), &DirectoriesAndFiles::setPath, n,
                     paths);
}

bool QVOption::setAnotherRequiredFile(std::string path) {
  return ensure(ensure(job).requiredFiles).addPath(std::move(path));
}

bool QVOption::setRequiredFiles(int n, TextSpan paths) {
  return replaceList(ensure(ensure(job).requiredFiles), &DirectoriesAndFiles::setPath, n, paths);
}

bool QVOption::setAnotherDirectoryToMake(std::string path) {
  return ensure(ensure(job).directoriesToMake).addPath(std::move(path));
}

bool QVOption::setDirectoriesToMake(int n, TextSpan paths) {
  return replaceList(ensure(ensure(job).directoriesToMake), &DirectoriesAndFiles::setPath, n,
                     paths);
}

bool QVOption::setAnotherFileToMake(std::string path) {
  return ensure(ensure(job).filesToMake).addPath(std::move(path));
}

bool QVOption::setFilesToMake(int n, TextSpan paths) {
  return replaceList(ensure(ensure(job).filesToMake), &DirectoriesAndFiles::setPath, n, paths);
}

bool QVOption::setAnotherInputDirectoryToMove(std::string from, std::string to, bool makeCopy) {
  return ensure(ensure(job).inputDirectoriesToMove)
      .addPathPair(std::move(from), std::move(to), makeCopy);
}

bool QVOption::setInputDirectoriesToMove(int n, std::span<const PathPair> pairs) {
  return replaceList(ensure(ensure(job).inputDirectoriesToMove), &PathPairs::setPathPair, n, pairs);
}

bool QVOption::setAnotherInputFileToMove(std::string from, std::string to, bool makeCopy) {
  return ensure(ensure(job).inputFilesToMove).addPathPair(std::move(from), std::move(to), makeCopy);
}

bool QVOption::setInputFilesToMove(int n, std::span<const PathPair> pairs) {
  return replaceList(ensure(ensure(job).inputFilesToMove), &PathPairs::setPathPair, n, pairs);
}

bool QVOption::setAnotherOutputFileToMove(std::string from, std::string to, bool makeCopy) {
  return ensure(ensure(job).outputFilesToMove)
      .addPathPair(std::move(from), std::move(to), makeCopy);
}

bool QVOption::setOutputFilesToMove(int n, std::span<const PathPair> pairs) {
  return replaceList(ensure(ensure(job).outputFilesToMove), &PathPairs::setPathPair, n, pairs);
}

bool QVOption::setAnotherOutputDirectoryToMove(std::string from, std::string to, bool makeCopy) {
  return ensure(ensure(job).outputDirectoriesToMove)
      .addPathPair(std::move(from), std::move(to), makeCopy);
}

bool QVOption::setOutputDirectoriesToMove(int n, std::span<const PathPair> pairs) {
  return replaceList(ensure(ensure(job).outputDirectoriesToMove), &PathPairs::setPathPair, n,
                     pairs);
}

bool QVOption::setAnotherFileToDelete(std::string path) {
  return ensure(ensure(job).filesToDelete).addPath(std::move(path));
}

bool QVOption::setFilesToDelete(int n, TextSpan paths) {
  return replaceList(ensure(ensure(job).filesToDelete), &DirectoriesAndFiles::setPath, n, paths);
}

bool QVOption::setAnotherDirectoryToDelete(std::string path) {
  return ensure(ensure(job).directoriesToDelete).addPath(std::move(path));
}

bool QVOption::setDirectoriesToDelete(int n, TextSpan paths) {
  return replaceList(ensure(ensure(job).directoriesToDelete), &DirectoriesAndFiles::setPath, n,
                     paths);
}

bool QVOption::setAnotherProcessToKill(std::string name) {
  return ensure(ensure(job).processesToKill).addProcess(std::move(name));
}

bool QVOption::setProcessesToKill(int n, TextSpan names) {
  return replaceList(ensure(ensure(job).processesToKill), &Processes::setProcess, n, names);
}

bool QVOption::setPathPairs(int kind, TextSpan from, TextSpan to, const std::vector<bool>& makeCopy,
                            int n) {
  if (n < 0) return false;
  JobOption& part = ensure(job);
  const std::array lists = {&part.inputDirectoriesToMove, &part.inputFilesToMove,
                            &part.outputFilesToMove, &part.outputDirectoriesToMove};
  if (kind < PathPairKind::inputDirectories || kind > PathPairKind::outputDirectories) {
    throw ErrorClass("target object not implemented in setPathPairs");
  }
  return ensure(*lists[kind - 1]).setPathPair(from, to, makeCopy, n);
}

bool QVOption::setAnOtherJobOption(std::string name, std::string value, std::string description) {
  return ensure(ensure(job).otherOptions)
      .addOther(std::move(name), std::move(value), std::move(description));
}

bool QVOption::setOtherJobOptions(int n, std::span<const OtherOption> others) {
  return replaceList(ensure(ensure(job).otherOptions), &OtherOptions::setOther, n, others);
}

}  // namespace qv
