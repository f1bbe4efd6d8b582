// The setters of the header and of the general, system, service and job parts.

#include "common/ErrorClass.h"
#include "result/Lists.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

template <class Part>
OtherResults* ensureOtherResults(std::optional<Part>& part) {
  return &ensure(ensure(part).otherResults);
}

/// Creates the part, but not its list.
template <class Part>
OtherResult* otherResultAt(std::optional<Part>& part, int idx) {
  return entryAt(reach(ensure(part).otherResults), idx);
}

GeneralSubstatus* substatusAt(std::optional<GeneralResult>& general, int idx) {
  return entryAt(reach(ensure(general).generalStatus), idx);
}

template <class Resource>
bool storeUnit(Resource& resource, Vocabulary units, std::string unit) {
  return isOneOf(units, unit) && store(&resource.unit, std::move(unit));
}

TimingInformation* ensureTimes(std::optional<JobResult>& job) {
  return &ensure(ensure(job).timingInformation);
}

}  // namespace

// ---- Header and general part ----

bool QVResult::setResultHeader(std::string name, std::string source, std::string description,
                               std::string fileCreator, std::string licence) {
  return ensure(resultHeader)
      .setHeader(std::move(name), std::move(source), std::move(description), std::move(fileCreator),
                 std::move(licence));
}

bool QVResult::setGeneralStatus(GeneralStatus status) {
  ensure(general).generalStatus = std::move(status);
  return true;
}

bool QVResult::setGeneralStatusType(std::string type) {
  std::optional<GeneralStatus>& status = ensure(general).generalStatus;
  return isOneOf(GeneralStatusType, type) && store(&ensure(status).type, std::move(type));
}

bool QVResult::setGeneralStatusDescription(std::string description) {
  return store(&ensure(ensure(general).generalStatus).description, std::move(description));
}

bool QVResult::setNumberOfGeneralSubstatuses(int n) {
  return n >= 0 && createList(&ensure(ensure(general).generalStatus), n);
}

bool QVResult::setGeneralSubstatusName(int idx, std::string name) {
  return store(substatusAt(general, idx), &GeneralSubstatus::name, std::move(name));
}

bool QVResult::setGeneralSubstatusDescription(int idx, std::string description) {
  return store(substatusAt(general, idx), &GeneralSubstatus::description, std::move(description));
}

bool QVResult::setGeneralMessage(std::string message) {
  return store(&ensure(general).message, std::move(message));
}

bool QVResult::setServiceURI(std::string serviceURI) {
  return store(&ensure(general).serviceURI, std::move(serviceURI));
}

bool QVResult::setServiceName(std::string serviceName) {
  return store(&ensure(general).serviceName, std::move(serviceName));
}

bool QVResult::setInstanceName(std::string instanceName) {
  return store(&ensure(general).instanceName, std::move(instanceName));
}

bool QVResult::setJobID(std::string jobID) {
  return store(&ensure(general).jobID, std::move(jobID));
}

bool QVResult::setSolverInvoked(std::string solverInvoked) {
  return store(&ensure(general).solverInvoked, std::move(solverInvoked));
}

bool QVResult::setTimeStamp(std::string timeStamp) {
  return store(&ensure(general).timeStamp, std::move(timeStamp));
}

bool QVResult::setNumberOfOtherGeneralResults(int n) {
  return createList(ensureOtherResults(general), n);
}

bool QVResult::setOtherGeneralResultName(int idx, std::string name) {
  return store(otherResultAt(general, idx), &OtherResult::name, std::move(name));
}

bool QVResult::setOtherGeneralResultValue(int idx, std::string value) {
  return store(otherResultAt(general, idx), &OtherResult::value, std::move(value));
}

bool QVResult::setOtherGeneralResultDescription(int idx, std::string description) {
  return store(otherResultAt(general, idx), &OtherResult::description, std::move(description));
}

// ---- System part ----

bool QVResult::setSystemInformation(std::string systemInformation) {
  return store(&ensure(system).systemInformation, std::move(systemInformation));
}

bool QVResult::setAvailableDiskSpaceUnit(std::string unit) {
  return storeUnit(ensure(ensure(system).availableDiskSpace), StorageUnit, std::move(unit));
}

bool QVResult::setAvailableDiskSpaceDescription(std::string description) {
  return store(&ensure(ensure(system).availableDiskSpace).description, std::move(description));
}

bool QVResult::setAvailableDiskSpaceValue(double value) {
  return store(&ensure(ensure(system).availableDiskSpace).value, value);
}

bool QVResult::setAvailableMemoryUnit(std::string unit) {
  return storeUnit(ensure(ensure(system).availableMemory), StorageUnit, std::move(unit));
}

bool QVResult::setAvailableMemoryDescription(std::string description) {
  return store(&ensure(ensure(system).availableMemory).description, std::move(description));
}

bool QVResult::setAvailableMemoryValue(double value) {
  return store(&ensure(ensure(system).availableMemory).value, value);
}

bool QVResult::setAvailableCPUSpeedUnit(std::string unit) {
  return storeUnit(ensure(ensure(system).availableCPUSpeed), CPUSpeedUnit, std::move(unit));
}

bool QVResult::setAvailableCPUSpeedDescription(std::string description) {
  return store(&ensure(ensure(system).availableCPUSpeed).description, std::move(description));
}

bool QVResult::setAvailableCPUSpeedValue(double value) {
  return store(&ensure(ensure(system).availableCPUSpeed).value, value);
}

bool QVResult::setAvailableCPUNumberDescription(std::string description) {
  return store(&ensure(ensure(system).availableCPUNumber).description, std::move(description));
}

bool QVResult::setAvailableCPUNumberValue(int value) {
  return store(&ensure(ensure(system).availableCPUNumber).value, value);
}

bool QVResult::setNumberOfOtherSystemResults(int n) {
  return createList(ensureOtherResults(system), n);
}

bool QVResult::setOtherSystemResultName(int idx, std::string name) {
  return store(otherResultAt(system, idx), &OtherResult::name, std::move(name));
}

bool QVResult::setOtherSystemResultValue(int idx, std::string value) {
  return store(otherResultAt(system, idx), &OtherResult::value, std::move(value));
}

bool QVResult::setOtherSystemResultDescription(int idx, std::string description) {
  return store(otherResultAt(system, idx), &OtherResult::description, std::move(description));
}

// ---- Service part ----

bool QVResult::setCurrentState(std::string state) {
  return isOneOf(ServiceState, state) && store(&ensure(service).currentState, std::move(state));
}

bool QVResult::setCurrentJobCount(int count) {
  return store(&ensure(service).currentJobCount, count);
}

bool QVResult::setTotalJobsSoFar(int count) {
  return store(&ensure(service).totalJobsSoFar, count);
}

bool QVResult::setTimeServiceStarted(std::string time) {
  return store(&ensure(service).timeServiceStarted, std::move(time));
}

bool QVResult::setServiceUtilization(double utilization) {
  return store(&ensure(service).serviceUtilization, utilization);
}

bool QVResult::setNumberOfOtherServiceResults(int n) {
  return n >= 0 && createList(ensureOtherResults(service), n);
}

bool QVResult::setOtherServiceResultName(int idx, std::string name) {
  return store(otherResultAt(service, idx), &OtherResult::name, std::move(name));
}

bool QVResult::setOtherServiceResultValue(int idx, std::string value) {
  return store(otherResultAt(service, idx), &OtherResult::value, std::move(value));
}

bool QVResult::setOtherServiceResultDescription(int idx, std::string description) {
  return store(otherResultAt(service, idx), &OtherResult::description, std::move(description));
}

// ---- Job part ----

bool QVResult::setJobStatus(std::string status) {
  return isOneOf(JobStatus, status) && store(&ensure(job).status, std::move(status));
}

bool QVResult::setJobSubmitTime(std::string time) {
  return store(&ensure(job).submitTime, std::move(time));
}

bool QVResult::setScheduledStartTime(std::string time) {
  return store(&ensure(job).scheduledStartTime, std::move(time));
}

bool QVResult::setActualStartTime(std::string time) {
  return store(&ensure(job).actualStartTime, std::move(time));
}

bool QVResult::setJobEndTime(std::string time) {
  return store(&ensure(job).endTime, std::move(time));
}

bool QVResult::setUsedDiskSpaceUnit(std::string unit) {
  return isOneOf(StorageUnit, unit) &&
         store(&ensure(ensure(job).usedDiskSpace).unit, std::move(unit));
}

bool QVResult::setUsedDiskSpaceDescription(std::string description) {
  return store(&ensure(ensure(job).usedDiskSpace).description, std::move(description));
}

bool QVResult::setUsedDiskSpaceValue(double value) {
  return store(&ensure(ensure(job).usedDiskSpace).value, value);
}

bool QVResult::setUsedMemoryUnit(std::string unit) {
  return isOneOf(StorageUnit, unit) && store(&ensure(ensure(job).usedMemory).unit, std::move(unit));
}

bool QVResult::setUsedMemoryDescription(std::string description) {
  return store(&ensure(ensure(job).usedMemory).description, std::move(description));
}

bool QVResult::setUsedMemoryValue(double value) {
  return store(&ensure(ensure(job).usedMemory).value, value);
}

bool QVResult::setUsedCPUSpeedUnit(std::string unit) {
  return isOneOf(CPUSpeedUnit, unit) &&
         store(&ensure(ensure(job).usedCPUSpeed).unit, std::move(unit));
}

bool QVResult::setUsedCPUSpeedDescription(std::string description) {
  return store(&ensure(ensure(job).usedCPUSpeed).description, std::move(description));
}

bool QVResult::setUsedCPUSpeedValue(double value) {
  return store(&ensure(ensure(job).usedCPUSpeed).value, value);
}

bool QVResult::setUsedCPUNumberDescription(std::string description) {
  return store(&ensure(ensure(job).usedCPUNumber).description, std::move(description));
}

bool QVResult::setUsedCPUNumberValue(int value) {
  return store(&ensure(ensure(job).usedCPUNumber).value, value);
}

bool QVResult::setNumberOfOtherJobResults(int n) { return createList(ensureOtherResults(job), n); }

bool QVResult::setOtherJobResultName(int idx, std::string name) {
  return store(otherResultAt(job, idx), &OtherResult::name, std::move(name));
}

bool QVResult::setOtherJobResultValue(int idx, std::string value) {
  return store(otherResultAt(job, idx), &OtherResult::value, std::move(value));
}

bool QVResult::setOtherJobResultDescription(int idx, std::string description) {
  return store(otherResultAt(job, idx), &OtherResult::description, std::move(description));
}

bool QVResult::addTimingInformation(std::string type, std::string category, std::string unit,
                                    std::string description, double value) {
  if (!isOneOf(TimeUnit, unit)) throw ErrorClass("Invalid unit of time in addTimingInformation()");
  TimingInformation& times = *ensureTimes(job);
  times.time.resize(std::max(times.numberOfTimes, 0));
  appendEntry(
      times.numberOfTimes, times.time,
      {{std::move(unit), value}, std::move(type), std::move(category), std::move(description)});
  return true;
}

bool QVResult::setTime(double value) {
  return addTimingInformation("elapsedTime", "total", "second", "", value);
}

bool QVResult::setNumberOfTimes(int n) { return n >= 0 && resetList(ensureTimes(job), n); }

bool QVResult::setTimeNumber(int n) { return n >= 0 && recountList(ensureTimes(job), n); }

bool QVResult::setTimingInformation(int idx, std::string type, std::string category,
                                    std::string unit, std::string description, double value) {
  if (!isOneOf(TimeUnit, unit) || !isOneOf(TimeType, type) || !isOneOf(TimeCategory, category)) {
    return false;
  }
  return store(
      entryAt(reach(ensure(job).timingInformation), idx),
      {{std::move(unit), value}, std::move(type), std::move(category), std::move(description)});
}

}  // namespace qv
