// The getters of the general, system, service and job parts.

#include "common/Numbers.h"
#include "result/Lists.h"
#include "result/Lookup.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

template <class Part>
const OtherResults* otherResultsOf(const std::optional<Part>& part) {
  return reach(part, &Part::otherResults);
}

const TimingInformation* timesOf(const std::optional<JobResult>& job) {
  return reach(job, &JobResult::timingInformation);
}

}  // namespace

// ---- General part ----

const GeneralStatus* QVResult::getGeneralStatus() const {
  return reach(general, &GeneralResult::generalStatus);
}

std::string QVResult::getGeneralStatusType() const {
  return fetch(getGeneralStatus(), &GeneralStatus::type);
}

std::string QVResult::getGeneralStatusDescription() const {
  return fetch(getGeneralStatus(), &GeneralStatus::description);
}

int QVResult::getNumberOfGeneralSubstatuses() const { return fetchCount(getGeneralStatus()); }

std::string QVResult::getGeneralSubstatusName(int idx) const {
  return fetch(Lookup(*this, __func__).entry(getGeneralStatus(), idx), &GeneralSubstatus::name);
}

std::string QVResult::getGeneralSubstatusDescription(int idx) const {
  return fetch(Lookup(*this, __func__).entry(getGeneralStatus(), idx),
               &GeneralSubstatus::description);
}

std::string QVResult::getGeneralMessage() const {
  return fetch(reach(general), &GeneralResult::message);
}

std::string QVResult::getServiceURI() const {
  return fetch(reach(general), &GeneralResult::serviceURI);
}

std::string QVResult::getServiceName() const {
  return fetch(reach(general), &GeneralResult::serviceName);
}

std::string QVResult::getInstanceName() const {
  return fetch(reach(general), &GeneralResult::instanceName);
}

std::string QVResult::getJobID() const { return fetch(reach(general), &GeneralResult::jobID); }

std::string QVResult::getSolverInvoked() const {
  return fetch(reach(general), &GeneralResult::solverInvoked);
}

std::string QVResult::getTimeStamp() const {
  return fetch(reach(general), &GeneralResult::timeStamp);
}

int QVResult::getNumberOfOtherGeneralResults() const { return fetchCount(otherResultsOf(general)); }

std::string QVResult::getOtherGeneralResultName(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(general), idx), &OtherResult::name);
}

std::string QVResult::getOtherGeneralResultValue(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(general), idx), &OtherResult::value);
}

std::string QVResult::getOtherGeneralResultDescription(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(general), idx),
               &OtherResult::description);
}

// ---- System part ----

std::string QVResult::getSystemInformation() const {
  return fetch(reach(system), &SystemResult::systemInformation);
}

std::string QVResult::getAvailableDiskSpaceUnit() const {
  return fetch(reach(system, &SystemResult::availableDiskSpace), &StorageCapacity::unit);
}

std::string QVResult::getAvailableDiskSpaceDescription() const {
  return fetch(reach(system, &SystemResult::availableDiskSpace), &StorageCapacity::description);
}

double QVResult::getAvailableDiskSpaceValue() const {
  return fetch(reach(system, &SystemResult::availableDiskSpace), &StorageCapacity::value, -1);
}

std::string QVResult::getAvailableMemoryUnit() const {
  return fetch(reach(system, &SystemResult::availableMemory), &StorageCapacity::unit);
}

std::string QVResult::getAvailableMemoryDescription() const {
  return fetch(reach(system, &SystemResult::availableMemory), &StorageCapacity::description);
}

double QVResult::getAvailableMemoryValue() const {
  return fetch(reach(system, &SystemResult::availableMemory), &StorageCapacity::value, -1);
}

std::string QVResult::getAvailableCPUSpeedUnit() const {
  return fetch(reach(system, &SystemResult::availableCPUSpeed), &CPUSpeed::unit);
}

std::string QVResult::getAvailableCPUSpeedDescription() const {
  return fetch(reach(system, &SystemResult::availableCPUSpeed), &CPUSpeed::description);
}

double QVResult::getAvailableCPUSpeedValue() const {
  return fetch(reach(system, &SystemResult::availableCPUSpeed), &CPUSpeed::value, -1);
}

std::string QVResult::getAvailableCPUNumberDescription() const {
  return fetch(reach(system, &SystemResult::availableCPUNumber), &CPUNumber::description);
}

int QVResult::getAvailableCPUNumberValue() const {
  return fetch(reach(system, &SystemResult::availableCPUNumber), &CPUNumber::value, -1);
}

int QVResult::getNumberOfOtherSystemResults() const { return fetchCount(otherResultsOf(system)); }

std::string QVResult::getOtherSystemResultName(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(system), idx), &OtherResult::name);
}

std::string QVResult::getOtherSystemResultValue(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(system), idx), &OtherResult::value);
}

std::string QVResult::getOtherSystemResultDescription(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(system), idx),
               &OtherResult::description);
}

// ---- Service part ----

std::string QVResult::getCurrentState() const {
  return fetch(reach(service), &ServiceResult::currentState);
}

int QVResult::getCurrentJobCount() const {
  return fetch(reach(service), &ServiceResult::currentJobCount, -1);
}

int QVResult::getTotalJobsSoFar() const {
  return fetch(reach(service), &ServiceResult::totalJobsSoFar, -1);
}

std::string QVResult::getTimeServiceStarted() const {
  return fetch(reach(service), &ServiceResult::timeServiceStarted);
}

double QVResult::getServiceUtilization() const {
  return fetch(reach(service), &ServiceResult::serviceUtilization, -1);
}

int QVResult::getNumberOfOtherServiceResults() const { return fetchCount(otherResultsOf(service)); }

std::string QVResult::getOtherServiceResultName(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(service), idx), &OtherResult::name);
}

std::string QVResult::getOtherServiceResultValue(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(service), idx), &OtherResult::value);
}

std::string QVResult::getOtherServiceResultDescription(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(service), idx),
               &OtherResult::description);
}

// ---- Job part ----

std::string QVResult::getJobStatus() const { return fetch(reach(job), &JobResult::status); }

std::string QVResult::getJobSubmitTime() const { return fetch(reach(job), &JobResult::submitTime); }

std::string QVResult::getScheduledStartTime() const {
  return fetch(reach(job), &JobResult::scheduledStartTime);
}

std::string QVResult::getActualStartTime() const {
  return fetch(reach(job), &JobResult::actualStartTime);
}

std::string QVResult::getJobEndTime() const { return fetch(reach(job), &JobResult::endTime); }

std::string QVResult::getUsedDiskSpaceUnit() const {
  return fetch(reach(job, &JobResult::usedDiskSpace), &StorageCapacity::unit);
}

std::string QVResult::getUsedDiskSpaceDescription() const {
  return fetch(reach(job, &JobResult::usedDiskSpace), &StorageCapacity::description);
}

double QVResult::getUsedDiskSpaceValue() const {
  return fetch(reach(job, &JobResult::usedDiskSpace), &StorageCapacity::value, -1);
}

std::string QVResult::getUsedMemoryUnit() const {
  return fetch(reach(job, &JobResult::usedMemory), &StorageCapacity::unit);
}

std::string QVResult::getUsedMemoryDescription() const {
  return fetch(reach(job, &JobResult::usedMemory), &StorageCapacity::description);
}

double QVResult::getUsedMemoryValue() const {
  return fetch(reach(job, &JobResult::usedMemory), &StorageCapacity::value, -1);
}

std::string QVResult::getUsedCPUSpeedUnit() const {
  return fetch(reach(job, &JobResult::usedCPUSpeed), &CPUSpeed::unit);
}

std::string QVResult::getUsedCPUSpeedDescription() const {
  return fetch(reach(job, &JobResult::usedCPUSpeed), &CPUSpeed::description);
}

double QVResult::getUsedCPUSpeedValue() const {
  return fetch(reach(job, &JobResult::usedCPUSpeed), &CPUSpeed::value, -1);
}

std::string QVResult::getUsedCPUNumberDescription() const {
  return fetch(reach(job, &JobResult::usedCPUNumber), &CPUNumber::description);
}

int QVResult::getUsedCPUNumberValue() const {
  return fetch(reach(job, &JobResult::usedCPUNumber), &CPUNumber::value, -1);
}

int QVResult::getNumberOfOtherJobResults() const { return fetchCount(otherResultsOf(job)); }

std::string QVResult::getOtherJobResultName(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(job), idx), &OtherResult::name);
}

std::string QVResult::getOtherJobResultValue(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(job), idx), &OtherResult::value);
}

std::string QVResult::getOtherJobResultDescription(int idx) const {
  return fetch(Lookup(*this, __func__).entry(otherResultsOf(job), idx), &OtherResult::description);
}

int QVResult::getNumberOfTimes() const { return fetchCount(timesOf(job)); }

int QVResult::getTimeNumber() const { return getNumberOfTimes(); }

double QVResult::getTimeValue() const {
  return fetch(entryAt(timesOf(job), 0), &TimeMeasurement::value);
}

std::string QVResult::getTimingInfoType(int idx) const {
  return fetch(Lookup(*this, __func__).entry(timesOf(job), idx), &TimeMeasurement::type);
}

std::string QVResult::getTimingInfoCategory(int idx) const {
  return fetch(Lookup(*this, __func__).entry(timesOf(job), idx), &TimeMeasurement::category);
}

std::string QVResult::getTimingInfoUnit(int idx) const {
  return fetch(Lookup(*this, __func__).entry(timesOf(job), idx), &TimeMeasurement::unit);
}

std::string QVResult::getTimingInfoDescription(int idx) const {
  return fetch(Lookup(*this, __func__).entry(timesOf(job), idx), &TimeMeasurement::description);
}

double QVResult::getTimingInfoValue(int idx) const {
  return fetch(Lookup(*this, __func__).entry(timesOf(job), idx), &TimeMeasurement::value, QVNaN());
}

}  // namespace qv
