#pragma once

#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/GeneralTypes.h"
#include "result/OptimizationResult.h"
#include "result/RunParts.h"

namespace qv {

struct IndexValuePair {
  int idx = 0;
  double value = 0;
};

/// What one solve or one failure produced, in the shape of a QVrL document.
///
/// A setter creates the parts it needs and answers whether it stored its arguments. It refuses a
/// word outside its vocabulary, a negative count, a position outside its list and an `idx` of the
/// wrong sign; parts that it created before refusing stay. Unless it says otherwise, a setNumberOf
/// gives a list its default entries, and refuses when the list has entries already.
///
/// A getter answers for an absent part with the empty text, null, false, NaN for the value of a
/// list entry, 0 for the index of an objective and -1 for any other number. It throws ErrorClass
/// for a position outside its list, and "No solution defined" for a `solIdx` when there are no
/// solutions.
///
/// Positions (`solIdx`, `varIdx`, `otherIdx`, ...) count the entries of a list from 0, whatever
/// `idx` those entries hold.
class QVResult {
 public:
  std::optional<GeneralFileHeader> resultHeader;
  std::optional<GeneralResult> general;
  std::optional<SystemResult> system;
  std::optional<ServiceResult> service;
  std::optional<JobResult> job;
  std::optional<OptimizationResult> optimization;

  /// The sizes of the optimization part as they were when first needed.
  mutable int cachedNumberOfVariables = -1;
  mutable int cachedNumberOfObjectives = -1;
  mutable int cachedNumberOfConstraints = -1;

  /// The records that the getters of optimal values have handed out.
  std::deque<IndexValuePair> optimalPrimalValues;
  std::deque<IndexValuePair> optimalDualValues;

  /// Compares the six parts of the document.
  bool IsEqual(const QVResult& that) const;
  bool setRandom(double density, bool conformant);

  // ---- Header and general part ----

  bool setResultHeader(std::string name, std::string source, std::string description,
                       std::string fileCreator, std::string licence);
  bool setGeneralStatus(GeneralStatus status);
  bool setGeneralStatusType(std::string type);
  bool setGeneralStatusDescription(std::string description);
  bool setNumberOfGeneralSubstatuses(int n);
  bool setGeneralSubstatusName(int idx, std::string name);
  bool setGeneralSubstatusDescription(int idx, std::string description);
  bool setGeneralMessage(std::string message);
  bool setServiceURI(std::string serviceURI);
  bool setServiceName(std::string serviceName);
  bool setInstanceName(std::string instanceName);
  bool setJobID(std::string jobID);
  bool setSolverInvoked(std::string solverInvoked);
  bool setTimeStamp(std::string timeStamp);
  bool setNumberOfOtherGeneralResults(int n);
  bool setOtherGeneralResultName(int idx, std::string name);
  bool setOtherGeneralResultValue(int idx, std::string value);
  bool setOtherGeneralResultDescription(int idx, std::string description);

  const GeneralStatus* getGeneralStatus() const;
  std::string getGeneralStatusType() const;
  std::string getGeneralStatusDescription() const;
  int getNumberOfGeneralSubstatuses() const;
  std::string getGeneralSubstatusName(int idx) const;
  std::string getGeneralSubstatusDescription(int idx) const;
  std::string getGeneralMessage() const;
  std::string getServiceURI() const;
  std::string getServiceName() const;
  std::string getInstanceName() const;
  std::string getJobID() const;
  std::string getSolverInvoked() const;
  std::string getTimeStamp() const;
  int getNumberOfOtherGeneralResults() const;
  std::string getOtherGeneralResultName(int idx) const;
  std::string getOtherGeneralResultValue(int idx) const;
  std::string getOtherGeneralResultDescription(int idx) const;

  // ---- System part ----

  bool setSystemInformation(std::string systemInformation);
  bool setAvailableDiskSpaceUnit(std::string unit);
  bool setAvailableDiskSpaceDescription(std::string description);
  bool setAvailableDiskSpaceValue(double value);
  bool setAvailableMemoryUnit(std::string unit);
  bool setAvailableMemoryDescription(std::string description);
  bool setAvailableMemoryValue(double value);
  bool setAvailableCPUSpeedUnit(std::string unit);
  bool setAvailableCPUSpeedDescription(std::string description);
  bool setAvailableCPUSpeedValue(double value);
  bool setAvailableCPUNumberDescription(std::string description);
  bool setAvailableCPUNumberValue(int value);
  bool setNumberOfOtherSystemResults(int n);
  bool setOtherSystemResultName(int idx, std::string name);
  bool setOtherSystemResultValue(int idx, std::string value);
  bool setOtherSystemResultDescription(int idx, std::string description);

  std::string getSystemInformation() const;
  std::string getAvailableDiskSpaceUnit() const;
  std::string getAvailableDiskSpaceDescription() const;
  double getAvailableDiskSpaceValue() const;
  std::string getAvailableMemoryUnit() const;
  std::string getAvailableMemoryDescription() const;
  double getAvailableMemoryValue() const;
  std::string getAvailableCPUSpeedUnit() const;
  std::string getAvailableCPUSpeedDescription() const;
  double getAvailableCPUSpeedValue() const;
  std::string getAvailableCPUNumberDescription() const;
  int getAvailableCPUNumberValue() const;
  int getNumberOfOtherSystemResults() const;
  std::string getOtherSystemResultName(int idx) const;
  std::string getOtherSystemResultValue(int idx) const;
  std::string getOtherSystemResultDescription(int idx) const;

  // ---- Service part ----

  bool setCurrentState(std::string state);
  bool setCurrentJobCount(int count);
  bool setTotalJobsSoFar(int count);
  bool setTimeServiceStarted(std::string time);
  bool setServiceUtilization(double utilization);
  bool setNumberOfOtherServiceResults(int n);
  bool setOtherServiceResultName(int idx, std::string name);
  bool setOtherServiceResultValue(int idx, std::string value);
  bool setOtherServiceResultDescription(int idx, std::string description);

  std::string getCurrentState() const;
  int getCurrentJobCount() const;
  int getTotalJobsSoFar() const;
  std::string getTimeServiceStarted() const;
  double getServiceUtilization() const;
  int getNumberOfOtherServiceResults() const;
  std::string getOtherServiceResultName(int idx) const;
  std::string getOtherServiceResultValue(int idx) const;
  std::string getOtherServiceResultDescription(int idx) const;

  // ---- Job part ----

  bool setJobStatus(std::string status);
  bool setJobSubmitTime(std::string time);
  bool setScheduledStartTime(std::string time);
  bool setActualStartTime(std::string time);
  bool setJobEndTime(std::string time);
  bool setUsedDiskSpaceUnit(std::string unit);
  bool setUsedDiskSpaceDescription(std::string description);
  bool setUsedDiskSpaceValue(double value);
  bool setUsedMemoryUnit(std::string unit);
  bool setUsedMemoryDescription(std::string description);
  bool setUsedMemoryValue(double value);
  bool setUsedCPUSpeedUnit(std::string unit);
  bool setUsedCPUSpeedDescription(std::string description);
  bool setUsedCPUSpeedValue(double value);
  bool setUsedCPUNumberDescription(std::string description);
  bool setUsedCPUNumberValue(int value);
  bool setNumberOfOtherJobResults(int n);
  bool setOtherJobResultName(int idx, std::string name);
  bool setOtherJobResultValue(int idx, std::string value);
  bool setOtherJobResultDescription(int idx, std::string description);

  std::string getJobStatus() const;
  std::string getJobSubmitTime() const;
  std::string getScheduledStartTime() const;
  std::string getActualStartTime() const;
  std::string getJobEndTime() const;
  std::string getUsedDiskSpaceUnit() const;
  std::string getUsedDiskSpaceDescription() const;
  double getUsedDiskSpaceValue() const;
  std::string getUsedMemoryUnit() const;
  std::string getUsedMemoryDescription() const;
  double getUsedMemoryValue() const;
  std::string getUsedCPUSpeedUnit() const;
  std::string getUsedCPUSpeedDescription() const;
  double getUsedCPUSpeedValue() const;
  std::string getUsedCPUNumberDescription() const;
  int getUsedCPUNumberValue() const;
  int getNumberOfOtherJobResults() const;
  std::string getOtherJobResultName(int idx) const;
  std::string getOtherJobResultValue(int idx) const;
  std::string getOtherJobResultDescription(int idx) const;

  /// Appends a measurement. Only the unit is checked: throws ErrorClass when it is no TimeUnit.
  bool addTimingInformation(std::string type, std::string category, std::string unit,
                            std::string description, double value);
  /// Appends a total elapsed time in seconds.
  bool setTime(double value);
  /// Replaces the measurements by n default ones.
  bool setNumberOfTimes(int n);
  /// Sets the count and keeps the measurements; those that are missing get their defaults.
  bool setTimeNumber(int n);
  bool setTimingInformation(int idx, std::string type, std::string category, std::string unit,
                            std::string description, double value);

  int getNumberOfTimes() const;
  int getTimeNumber() const;
  /// The value of the first measurement, 0 without one.
  double getTimeValue() const;
  std::string getTimingInfoType(int idx) const;
  std::string getTimingInfoCategory(int idx) const;
  std::string getTimingInfoUnit(int idx) const;
  std::string getTimingInfoDescription(int idx) const;
  double getTimingInfoValue(int idx) const;

  // ---- Sizes of the instance and the list of solutions ----

  bool setVariableNumber(int n);
  bool setObjectiveNumber(int n);
  bool setConstraintNumber(int n);
  /// Replaces the solutions by n default ones; 0 changes nothing. Every operation that takes a
  /// `solIdx` needs this first.
  bool setSolutionNumber(int n);

  /// These three, and the setters that need a size, keep the first size they see.
  int getVariableNumber() const;
  int getObjectiveNumber() const;
  int getConstraintNumber() const;
  /// 0 without solutions.
  int getSolutionNumber() const;

  // ---- Target, status and message of a solution ----

  bool setSolutionTargetObjectiveIdx(int solIdx, int idx);
  bool setSolutionTargetObjectiveName(int solIdx, std::string name);
  bool setSolutionWeightedObjectives(int solIdx, bool weighted);
  bool setSolutionMessage(int solIdx, std::string message);
  bool setSolutionStatus(int solIdx, std::string type, std::string description);
  bool setSolutionStatusType(int solIdx, std::string type);
  bool setSolutionStatusDescription(int solIdx, std::string description);
  bool setNumberOfSolutionSubstatuses(int solIdx, int n);
  bool setSolutionSubstatusType(int solIdx, int substatusIdx, std::string type);
  bool setSolutionSubstatusDescription(int solIdx, int substatusIdx, std::string description);

  /// 0 for an empty place of the solution list.
  int getSolutionTargetObjectiveIdx(int solIdx) const;
  std::string getSolutionTargetObjectiveName(int solIdx) const;
  bool getSolutionWeightedObjectives(int solIdx) const;
  /// Never throws: "there is no solution" when there is none at `solIdx`.
  std::string getSolutionMessage(int solIdx) const;
  const OptimizationSolutionStatus* getSolutionStatus(int solIdx) const;
  std::string getSolutionStatusType(int solIdx) const;
  std::string getSolutionStatusDescription(int solIdx) const;
  int getNumberOfSolutionSubstatuses(int solIdx) const;
  std::string getSolutionSubstatusType(int solIdx, int substatusIdx) const;
  /// Empty for a `substatusIdx` outside the list.
  std::string getSolutionSubstatusDescription(int solIdx, int substatusIdx) const;

  // ---- Values of a solution ----

  /// The dense setters replace a list by one value for each variable, objective or constraint.
  /// They refuse while that size is not set, and refuse an array that is shorter.
  bool setPrimalVariableValuesDense(int solIdx, std::span<const double> x);
  bool setObjectiveValuesDense(int solIdx, std::span<const double> z);
  /// An empty array removes the dual values.
  bool setDualVariableValuesDense(int solIdx, std::span<const double> y);
  /// Stores dual values too, but refuses an instance without constraints.
  bool setConstraintValuesDense(int solIdx, std::span<const double> y);

  /// The sparse setters replace a list by the pairs, whose indexes they do not check.
  bool setPrimalVariableValuesSparse(int solIdx, std::span<const IndexValuePair> x);
  bool setObjectiveValuesSparse(int solIdx, std::span<const IndexValuePair> z);
  bool setDualVariableValuesSparse(int solIdx, std::span<const IndexValuePair> y);

  bool setNumberOfVarValues(int solIdx, int n);
  bool setNumberOfVarValuesString(int solIdx, int n);
  bool setNumberOfObjValues(int solIdx, int n);
  bool setNumberOfDualValues(int solIdx, int n);
  /// These three want n from 1 to the size of the instance. The last two accept a list that has
  /// entries, and keep them.
  bool setNumberOfPrimalVariableValues(int solIdx, int n);
  bool setNumberOfObjectiveValues(int solIdx, int n);
  bool setNumberOfDualVariableValues(int solIdx, int n);

  bool setVarValue(int solIdx, int varIdx, int idx, std::string name, double value);
  bool setVarValueString(int solIdx, int varIdx, int idx, std::string name, std::string value);
  bool setObjValue(int solIdx, int objIdx, int idx, std::string name, double value);
  bool setDualValue(int solIdx, int conIdx, int idx, std::string name, double value);

  int getNumberOfPrimalVariableValues(int solIdx) const;
  int getNumberOfVarValues(int solIdx) const;
  double getVarValue(int solIdx, int varIdx) const;
  int getVarValueIdx(int solIdx, int varIdx) const;
  std::string getVarValueName(int solIdx, int varIdx) const;
  int getNumberOfVarValuesString(int solIdx) const;
  std::string getVarValueString(int solIdx, int varIdx) const;
  int getVarValueStringIdx(int solIdx, int varIdx) const;
  std::string getVarValueStringName(int solIdx, int varIdx) const;
  int getNumberOfObjValues(int solIdx) const;
  double getObjValue(int solIdx, int objIdx) const;
  int getObjValueIdx(int solIdx, int objIdx) const;
  std::string getObjValueName(int solIdx, int objIdx) const;
  int getNumberOfDualValues(int solIdx) const;
  double getDualValue(int solIdx, int conIdx) const;
  int getDualValueIdx(int solIdx, int conIdx) const;
  std::string getDualValueName(int solIdx, int conIdx) const;

  /// The value of the target objective `objIdx` (-1, -2, ...) of a solution with one of the optimal
  /// statuses. Throws ErrorClass in every other case.
  double getOptimalObjValue(int objIdx, int solIdx) const;

  /// The values of a solution with one of the optimal statuses, else nothing. Each call makes new
  /// records, which live as long as the result.
  std::vector<IndexValuePair*> getOptimalPrimalVariableValues(int solIdx);
  std::vector<IndexValuePair*> getOptimalDualVariableValues(int solIdx);

  // ---- Basis of a solution ----
  // `object` is an ObjectKind and `status` a BasisStatusCode; any other code throws ErrorClass.

  bool setBasisStatus(int solIdx, int object, int status, std::span<const int> idx);
  int getBasisStatusNumberOfEl(int solIdx, int object, int status) const;
  /// Throws ErrorClass when anything on the way is absent.
  int getBasisStatusEl(int solIdx, int object, int status, int j) const;

  // ---- Other results of the variables, objectives and constraints of a solution ----
  // Name, value and description are refused while the size of the instance is not set. The setters
  // of entries and enumerations and of their numbers replace what was there. The getters of
  // enumerations throw ErrorClass when anything on the way is absent.

  /// Gives an other result its texts and n entries; refuses arrays that are shorter.
  bool setAnOtherVariableResultSparse(int solIdx, int otherIdx, std::string name, std::string value,
                                      std::string description, std::span<const int> idx,
                                      std::span<const std::string> s, int n);
  /// The same with one entry for each variable.
  bool setAnOtherVariableResultDense(int solIdx, int otherIdx, std::string name, std::string value,
                                     std::string description, std::span<const std::string> s);
  bool setOtherOptionEnumeration(int solIdx, int otherIdx, int object, int enumIdx,
                                 std::string value, std::string description,
                                 std::span<const int> idx);
  int getAnOtherVariableResultNumberOfVar(int solIdx, int otherIdx) const;

  bool setNumberOfOtherVariableResults(int solIdx, int n);
  bool setOtherVariableResultName(int solIdx, int otherIdx, std::string name);
  bool setOtherVariableResultValue(int solIdx, int otherIdx, std::string value);
  bool setOtherVariableResultDescription(int solIdx, int otherIdx, std::string description);
  bool setOtherVariableResultNumberOfVar(int solIdx, int otherIdx, int n);
  bool setOtherVariableResultVar(int solIdx, int otherIdx, int varIdx, std::string value);
  bool setOtherVariableResultVarIdx(int solIdx, int otherIdx, int varIdx, int idx);
  bool setOtherVariableResultVarName(int solIdx, int otherIdx, int varIdx, std::string name);
  bool setOtherVariableResultNumberOfEnumerations(int solIdx, int otherIdx, int n);

  int getNumberOfOtherVariableResults(int solIdx) const;
  std::string getOtherVariableResultName(int solIdx, int otherIdx) const;
  std::string getOtherVariableResultValue(int solIdx, int otherIdx) const;
  std::string getOtherVariableResultDescription(int solIdx, int otherIdx) const;
  int getOtherVariableResultNumberOfVar(int solIdx, int otherIdx) const;
  std::string getOtherVariableResultVar(int solIdx, int otherIdx, int varIdx) const;
  int getOtherVariableResultVarIdx(int solIdx, int otherIdx, int varIdx) const;
  int getOtherVariableResultNumberOfEnumerations(int solIdx, int otherIdx) const;
  std::string getOtherVariableResultEnumerationValue(int solIdx, int otherIdx, int enumIdx) const;
  std::string getOtherVariableResultEnumerationDescription(int solIdx, int otherIdx,
                                                           int enumIdx) const;
  int getOtherVariableResultEnumerationNumberOfEl(int solIdx, int otherIdx, int enumIdx) const;
  int getOtherVariableResultEnumerationEl(int solIdx, int otherIdx, int enumIdx, int j) const;

  bool setNumberOfOtherObjectiveResults(int solIdx, int n);
  bool setOtherObjectiveResultName(int solIdx, int otherIdx, std::string name);
  bool setOtherObjectiveResultValue(int solIdx, int otherIdx, std::string value);
  bool setOtherObjectiveResultDescription(int solIdx, int otherIdx, std::string description);
  bool setOtherObjectiveResultNumberOfObj(int solIdx, int otherIdx, int n);
  bool setOtherObjectiveResultObj(int solIdx, int otherIdx, int objIdx, std::string value);
  bool setOtherObjectiveResultObjIdx(int solIdx, int otherIdx, int objIdx, int idx);
  bool setOtherObjectiveResultObjName(int solIdx, int otherIdx, int objIdx, std::string name);
  bool setOtherObjectiveResultNumberOfEnumerations(int solIdx, int otherIdx, int n);

  int getNumberOfOtherObjectiveResults(int solIdx) const;
  std::string getOtherObjectiveResultName(int solIdx, int otherIdx) const;
  std::string getOtherObjectiveResultValue(int solIdx, int otherIdx) const;
  std::string getOtherObjectiveResultDescription(int solIdx, int otherIdx) const;
  int getOtherObjectiveResultNumberOfObj(int solIdx, int otherIdx) const;
  std::string getOtherObjectiveResultObj(int solIdx, int otherIdx, int objIdx) const;
  /// 0 when the solution has no other objective results, -1 when this one has no entries.
  int getOtherObjectiveResultObjIdx(int solIdx, int otherIdx, int objIdx) const;
  int getOtherObjectiveResultNumberOfEnumerations(int solIdx, int otherIdx) const;
  std::string getOtherObjectiveResultEnumerationValue(int solIdx, int otherIdx, int enumIdx) const;
  std::string getOtherObjectiveResultEnumerationDescription(int solIdx, int otherIdx,
                                                            int enumIdx) const;
  int getOtherObjectiveResultEnumerationNumberOfEl(int solIdx, int otherIdx, int enumIdx) const;
  int getOtherObjectiveResultEnumerationEl(int solIdx, int otherIdx, int enumIdx, int j) const;

  bool setNumberOfOtherConstraintResults(int solIdx, int n);
  bool setOtherConstraintResultName(int solIdx, int otherIdx, std::string name);
  bool setOtherConstraintResultValue(int solIdx, int otherIdx, std::string value);
  bool setOtherConstraintResultDescription(int solIdx, int otherIdx, std::string description);
  bool setOtherConstraintResultNumberOfCon(int solIdx, int otherIdx, int n);
  bool setOtherConstraintResultCon(int solIdx, int otherIdx, int conIdx, std::string value);
  bool setOtherConstraintResultConIdx(int solIdx, int otherIdx, int conIdx, int idx);
  bool setOtherConstraintResultConName(int solIdx, int otherIdx, int conIdx, std::string name);
  bool setOtherConstraintResultNumberOfEnumerations(int solIdx, int otherIdx, int n);

  int getNumberOfOtherConstraintResults(int solIdx) const;
  std::string getOtherConstraintResultName(int solIdx, int otherIdx) const;
  std::string getOtherConstraintResultValue(int solIdx, int otherIdx) const;
  std::string getOtherConstraintResultDescription(int solIdx, int otherIdx) const;
  int getOtherConstraintResultNumberOfCon(int solIdx, int otherIdx) const;
  std::string getOtherConstraintResultCon(int solIdx, int otherIdx, int conIdx) const;
  int getOtherConstraintResultConIdx(int solIdx, int otherIdx, int conIdx) const;
  int getOtherConstraintResultNumberOfEnumerations(int solIdx, int otherIdx) const;
  std::string getOtherConstraintResultEnumerationValue(int solIdx, int otherIdx, int enumIdx) const;
  std::string getOtherConstraintResultEnumerationDescription(int solIdx, int otherIdx,
                                                             int enumIdx) const;
  int getOtherConstraintResultEnumerationNumberOfEl(int solIdx, int otherIdx, int enumIdx) const;
  int getOtherConstraintResultEnumerationEl(int solIdx, int otherIdx, int enumIdx, int j) const;

  // ---- Other results of a solution as a whole ----

  bool setNumberOfOtherSolutionResults(int solIdx, int n);
  bool setOtherSolutionResultName(int solIdx, int otherIdx, std::string name);
  bool setOtherSolutionResultCategory(int solIdx, int otherIdx, std::string category);
  bool setOtherSolutionResultDescription(int solIdx, int otherIdx, std::string description);
  bool setOtherSolutionResultNumberOfItems(int solIdx, int otherIdx, int n);
  bool setOtherSolutionResultItem(int solIdx, int otherIdx, int itemIdx, std::string item);

  int getNumberOfOtherSolutionResults(int solIdx) const;
  std::string getOtherSolutionResultName(int solIdx, int otherIdx) const;
  std::string getOtherSolutionResultCategory(int solIdx, int otherIdx) const;
  std::string getOtherSolutionResultDescription(int solIdx, int otherIdx) const;
  int getOtherSolutionResultNumberOfItems(int solIdx, int otherIdx) const;
  std::string getOtherSolutionResultItem(int solIdx, int otherIdx, int itemIdx) const;

  // ---- Solver outputs ----

  /// Refuses while there is no optimization part.
  bool setNumberOfSolverOutputs(int n);
  bool setSolverOutputName(int otherIdx, std::string name);
  bool setSolverOutputCategory(int otherIdx, std::string category);
  bool setSolverOutputDescription(int otherIdx, std::string description);
  bool setSolverOutputNumberOfItems(int otherIdx, int n);
  bool setSolverOutputItem(int otherIdx, int itemIdx, std::string item);

  int getNumberOfSolverOutputs() const;
  std::string getSolverOutputName(int otherIdx) const;
  std::string getSolverOutputCategory(int otherIdx) const;
  std::string getSolverOutputDescription(int otherIdx) const;
  int getSolverOutputNumberOfItems(int otherIdx) const;
  std::string getSolverOutputItem(int otherIdx, int itemIdx) const;
};

}  // namespace qv
