#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "option/GeneralOption.h"
#include "option/JobOption.h"
#include "option/OptimizationOption.h"
#include "option/ServiceOption.h"
#include "option/SystemOption.h"

namespace qv {

/// A QVoL document: all that a request asks of the service beside the instance.
///
/// Setters copy what they are given and, unless noted, create the parts on their way, which stay
/// even when the setter then refuses. A refusal returns false; see OptionList.h for what the lists
/// refuse and print. Spans and pointers that getters return point into the document and are valid
/// until their list changes. Where a count disagrees with its entries, a count getter reports the
/// count and the others give the entries that are both declared and held.
class QVOption {
 public:
  std::optional<GeneralFileHeader> optionHeader;
  std::optional<GeneralOption> general;
  std::optional<SystemOption> system;
  std::optional<ServiceOption> service;
  std::optional<JobOption> job;
  std::optional<OptimizationOption> optimization;

  // The latest results of the dense getters. They are neither compared nor written.
  std::vector<double> initVarValuesDense;
  std::vector<std::string> initVarValuesStringDense;
  std::vector<int> initBasisStatusDense;
  std::vector<double> integerVariableBranchingWeightsDense;
  std::vector<double> initObjValuesDense;
  std::vector<double> initObjLowerBoundsDense;
  std::vector<double> initObjUpperBoundsDense;
  std::vector<double> initConValuesDense;
  std::vector<double> initDualVarLowerBoundsDense;
  std::vector<double> initDualVarUpperBoundsDense;

  bool IsEqual(const QVOption& that) const;
  bool setRandom(double density, bool conformant);

  // ---- Setters of the header and the general, system, service and job parts

  bool setOptionHeader(std::string name, std::string source, std::string description,
                       std::string fileCreator, std::string licence);
  bool setServiceURI(std::string serviceURI);
  bool setServiceName(std::string serviceName);
  bool setInstanceName(std::string instanceName);
  bool setInstanceLocation(std::string location);
  bool setJobID(std::string jobID);
  bool setSolverToInvoke(std::string solverToInvoke);
  bool setLicense(std::string license);
  bool setUserName(std::string userName);
  bool setPassword(std::string password);
  bool setContact(std::string contact);
  bool setMinDiskSpace(double value);
  bool setMinMemorySize(double value);
  bool setMinCPUSpeed(double value);
  bool setMinCPUNumber(int value);
  bool setMinCPUNumber(int value, std::string description);
  bool setMaxTime(double value);
  bool setRequestedStartTime(std::string requestedStartTime);

  // These refuse an unknown unit or type silently, before they create anything.
  bool setInstanceLocation(std::string location, std::string locationType);
  bool setContact(std::string contact, std::string transportType);
  bool setMinDiskSpace(std::string unit, std::string description, double value);
  bool setMinMemorySize(std::string unit, std::string description, double value);
  bool setMinCPUSpeed(std::string unit, std::string description, double value);
  bool setMaxTime(double value, std::string unit);

  // These create the record first, and all but the first print why they refuse.
  bool setInstanceLocationType(std::string locationType);
  bool setContactTransportType(std::string transportType);
  bool setMinDiskSpaceUnit(std::string unit);
  bool setMinMemoryUnit(std::string unit);
  bool setMinCPUSpeedUnit(std::string unit);
  bool setServiceType(std::string type);
  bool setMaxTimeUnit(std::string unit);

  // Append one entry.
  bool setAnOtherGeneralOption(std::string name, std::string value, std::string description);
  bool setAnOtherSystemOption(std::string name, std::string value, std::string description);
  bool setAnOtherServiceOption(std::string name, std::string value, std::string description);
  bool setAnOtherJobOption(std::string name, std::string value, std::string description);
  bool setAnotherJobDependency(std::string jobID);
  bool setAnotherRequiredDirectory(std::string path);
  bool setAnotherRequiredFile(std::string path);
  bool setAnotherDirectoryToMake(std::string path);
  bool setAnotherFileToMake(std::string path);
  bool setAnotherFileToDelete(std::string path);
  bool setAnotherDirectoryToDelete(std::string path);
  bool setAnotherProcessToKill(std::string name);
  bool setAnotherInputDirectoryToMove(std::string from, std::string to, bool makeCopy);
  bool setAnotherInputFileToMove(std::string from, std::string to, bool makeCopy);
  bool setAnotherOutputFileToMove(std::string from, std::string to, bool makeCopy);
  bool setAnotherOutputDirectoryToMove(std::string from, std::string to, bool makeCopy);

  // Replace a list by the first n entries. A refusal leaves it empty.
  bool setOtherGeneralOptions(int n, std::span<const OtherOption> others);
  bool setOtherSystemOptions(int n, std::span<const OtherOption> others);
  bool setOtherServiceOptions(int n, std::span<const OtherOption> others);
  bool setOtherJobOptions(int n, std::span<const OtherOption> others);
  bool setJobDependencies(int n, TextSpan jobIDs);
  bool setRequiredDirectories(int n, TextSpan paths);
  bool setRequiredFiles(int n, TextSpan paths);
  bool setDirectoriesToMake(int n, TextSpan paths);
  bool setFilesToMake(int n, TextSpan paths);
  bool setFilesToDelete(int n, TextSpan paths);
  bool setDirectoriesToDelete(int n, TextSpan paths);
  bool setProcessesToKill(int n, TextSpan names);
  bool setInputDirectoriesToMove(int n, std::span<const PathPair> pairs);
  bool setInputFilesToMove(int n, std::span<const PathPair> pairs);
  bool setOutputFilesToMove(int n, std::span<const PathPair> pairs);
  bool setOutputDirectoriesToMove(int n, std::span<const PathPair> pairs);

  /// Replaces the list of a PathPairKind; throws ErrorClass for any other kind. A negative n
  /// changes nothing.
  bool setPathPairs(int kind, TextSpan from, TextSpan to, const std::vector<bool>& makeCopy, int n);

  // ---- Setters of initial values, bounds, branching weights and the basis

  bool setNumberOfVariables(int n);
  bool setNumberOfObjectives(int n);
  bool setNumberOfConstraints(int n);

  // Create a list from one array for each field. Refused when the list exists, even empty.
  bool setInitVarValues(int n, IndexSpan idx, ValueSpan value, TextSpan name);
  bool setInitVarValuesString(int n, IndexSpan idx, TextSpan value, TextSpan name);
  bool setIntegerVariableBranchingWeights(int n, IndexSpan idx, ValueSpan value, TextSpan name);
  bool setInitObjValues(int n, IndexSpan idx, ValueSpan value, TextSpan name);
  bool setInitObjBounds(int n, IndexSpan idx, ValueSpan lbValue, ValueSpan ubValue, TextSpan name);
  bool setInitConValues(int n, IndexSpan idx, ValueSpan value, TextSpan name);
  bool setInitDualValues(int n, IndexSpan idx, ValueSpan lbDualValue, ValueSpan ubDualValue,
                         TextSpan name);

  // Append one entry, whose index must have the sign of its kind.
  bool setAnotherInitVarValue(int idx, double value);
  bool setAnotherInitVarValueString(int idx, std::string value);
  bool setAnotherIntegerVariableBranchingWeight(int idx, double value);
  bool setAnotherSOSVariableBranchingWeight(int sosIdx, int numberOfVar, double groupWeight,
                                            IndexSpan idx, ValueSpan value, TextSpan name);
  bool setAnotherInitObjValue(int idx, double value);
  bool setAnotherInitObjBound(int idx, double lbValue, double ubValue);
  bool setAnotherInitConValue(int idx, double value);
  bool setAnotherInitDualVarValue(int idx, double lbDualValue, double ubDualValue);

  // Replace a list by one entry for each position, but for empty texts and duals that are both 0.
  // Two arrays must be of one length.
  bool setInitVarValuesDense(ValueSpan value);
  bool setInitVarValuesStringDense(TextSpan value);
  bool setIntegerVariableBranchingWeightsDense(ValueSpan value);
  bool setInitObjValuesDense(ValueSpan value);
  bool setInitObjBoundsDense(ValueSpan lbValue, ValueSpan ubValue);
  bool setInitConValuesDense(ValueSpan value);
  bool setInitDualVarValuesDense(ValueSpan lbDualValue, ValueSpan ubDualValue);

  // Replace a list by the first n entries. A refusal leaves it empty.
  bool setInitVarValuesSparse(int n, std::span<const InitVarValue> var);
  bool setInitVarValuesStringSparse(int n, std::span<const InitVarValueString> var);
  bool setIntegerVariableBranchingWeightsSparse(int n, std::span<const BranchingWeight> var);
  bool setSOSVariableBranchingWeights(int n, std::span<const SOSWeights> sos);
  bool setInitObjValuesSparse(int n, std::span<const InitObjValue> obj);
  bool setInitObjBoundsSparse(int n, std::span<const InitObjBound> obj);
  bool setInitConValuesSparse(int n, std::span<const InitConValue> con);
  bool setInitDualVarValuesSparse(int n, std::span<const InitDualVarValue> con);

  // These need the optimization part and indexes of the right sign. They throw ErrorClass for an
  // object that is no ObjectKind and a status that is no BasisStatusCode.
  bool setInitBasisStatus(int object, int status, IndexSpan idx);
  bool setAnotherInitBasisStatus(int object, int idx, int status);

  // ---- Setters of the other options of the optimization part and of solver options

  // Building in place: make n empty options, then fill option i, then its element or enumeration j.
  // Each step needs the one before, and the first needs the optimization part. Refusals are silent.
  bool setNumberOfOtherVariableOptions(int n);
  bool setNumberOfOtherObjectiveOptions(int n);
  bool setNumberOfOtherConstraintOptions(int n);
  bool setOtherVariableOptionAttributes(int i, int numberOfVar, int numberOfEnumerations,
                                        std::string name, std::string value, std::string solver,
                                        std::string category, std::string type,
                                        std::string description);
  bool setOtherObjectiveOptionAttributes(int i, int numberOfObj, int numberOfEnumerations,
                                         std::string name, std::string value, std::string solver,
                                         std::string category, std::string type,
                                         std::string description);
  bool setOtherConstraintOptionAttributes(int i, int numberOfCon, int numberOfEnumerations,
                                          std::string name, std::string value, std::string solver,
                                          std::string category, std::string type,
                                          std::string description);
  bool setOtherVariableOptionVar(int i, int j, int idx, std::string name, std::string value,
                                 std::string lbValue, std::string ubValue);
  bool setOtherObjectiveOptionObj(int i, int j, int idx, std::string name, std::string value,
                                  std::string lbValue, std::string ubValue);
  bool setOtherConstraintOptionCon(int i, int j, int idx, std::string name, std::string value,
                                   std::string lbValue, std::string ubValue);

  /// Throws ErrorClass for an object that is no ObjectKind.
  bool setOtherOptionEnumeration(int object, int i, int j, int numberOfEl, std::string value,
                                 std::string description, IndexSpan idx);

  /// Refused when there is a list of solver options already.
  bool setNumberOfSolverOptions(int n);
  bool setSolverOptionContent(int i, int numberOfItems, std::string name, std::string value,
                              std::string solver, std::string category, std::string type,
                              std::string description, TextSpan item);

  // Append one option.
  bool setAnOtherVariableOption(OtherVariableOption option);
  bool setAnOtherObjectiveOption(OtherObjectiveOption option);
  bool setAnOtherConstraintOption(OtherConstraintOption option);
  bool setAnotherSolverOption(std::string name, std::string value, std::string solver,
                              std::string category, std::string type, std::string description);

  // Replace a list by the first n options. A refusal leaves it empty.
  bool setOtherVariableOptions(int n, std::span<const OtherVariableOption> other);
  bool setOtherObjectiveOptions(int n, std::span<const OtherObjectiveOption> other);
  bool setOtherConstraintOptions(int n, std::span<const OtherConstraintOption> other);
  bool setSolverOptions(int n, std::span<const SolverOption> solverOption);

  // ---- Getters of the header and the general, system, service and job parts

  // The empty text for an absent part.
  std::string getFileName() const;
  std::string getFileSource() const;
  std::string getFileDescription() const;
  std::string getFileCreator() const;
  std::string getFileLicence() const;
  std::string getServiceURI() const;
  std::string getServiceName() const;
  std::string getInstanceName() const;
  std::string getInstanceLocation() const;
  std::string getInstanceLocationType() const;
  std::string getJobID() const;
  std::string getSolverToInvoke() const;
  std::string getLicense() const;
  std::string getUserName() const;
  std::string getPassword() const;
  std::string getContact() const;
  std::string getContactTransportType() const;
  std::string getMinDiskSpaceUnit() const;
  std::string getMinMemoryUnit() const;
  std::string getMinCPUSpeedUnit() const;
  std::string getMinDiskSpaceDescription() const;
  std::string getMinMemoryDescription() const;
  std::string getMinCPUSpeedDescription() const;
  std::string getMinCPUNumberDescription() const;
  std::string getServiceType() const;
  std::string getMaxTimeUnit() const;
  std::string getRequestedStartTime() const;

  // 0 for an absent part.
  double getMinDiskSpace() const;
  double getMinMemorySize() const;
  double getMinCPUSpeed() const;
  int getMinCPUNumber() const;
  double getMaxTime() const;
  int getNumberOfOtherGeneralOptions() const;
  int getNumberOfOtherSystemOptions() const;
  int getNumberOfOtherServiceOptions() const;
  int getNumberOfOtherJobOptions() const;
  int getNumberOfJobDependencies() const;
  int getNumberOfRequiredDirectories() const;
  int getNumberOfRequiredFiles() const;
  int getNumberOfDirectoriesToMake() const;
  int getNumberOfFilesToMake() const;
  int getNumberOfInputDirectoriesToMove() const;
  int getNumberOfInputFilesToMove() const;
  int getNumberOfOutputFilesToMove() const;
  int getNumberOfOutputDirectoriesToMove() const;
  int getNumberOfFilesToDelete() const;
  int getNumberOfDirectoriesToDelete() const;
  int getNumberOfProcessesToKill() const;

  // No entries for an absent part.
  std::span<const OtherOption> getOtherGeneralOptions() const;
  std::span<const OtherOption> getOtherSystemOptions() const;
  std::span<const OtherOption> getOtherServiceOptions() const;
  std::span<const OtherOption> getOtherJobOptions() const;

  /// Those four lists, in that order.
  std::vector<const OtherOption*> getAllOtherOptions() const;

  // These throw ErrorClass for an absent part or list.
  TextSpan getJobDependencies() const;
  TextSpan getRequiredDirectories() const;
  TextSpan getRequiredFiles() const;
  TextSpan getDirectoriesToMake() const;
  TextSpan getFilesToMake() const;
  std::span<const PathPair> getInputDirectoriesToMove() const;
  std::span<const PathPair> getInputFilesToMove() const;
  std::span<const PathPair> getOutputFilesToMove() const;
  std::span<const PathPair> getOutputDirectoriesToMove() const;
  TextSpan getFilesToDelete() const;
  TextSpan getDirectoriesToDelete() const;
  TextSpan getProcessesToKill() const;

  // ---- Getters of the optimization part

  // -1 for an absent part.
  int getNumberOfVariables() const;
  int getNumberOfObjectives() const;
  int getNumberOfConstraints() const;
  int getNumberOfInitVarValues() const;
  int getNumberOfInitVarValuesString() const;
  int getNumberOfIntegerVariableBranchingWeights() const;
  int getNumberOfSOS() const;
  int getNumberOfSOSVarBranchingWeights(int i) const;
  int getNumberOfInitObjValues() const;
  int getNumberOfInitObjBounds() const;
  int getNumberOfInitConValues() const;
  int getNumberOfInitDualVarValues() const;
  int getNumberOfOtherConstraintOptions() const;
  int getNumberOfSolverOptions() const;

  // 0 for an absent part.
  int getNumberOfOtherVariableOptions() const;
  int getNumberOfOtherObjectiveOptions() const;

  // Whole lists. These throw ErrorClass, naming the first absent part.
  std::span<const InitVarValue> getInitVarValuesSparse() const;
  std::span<const InitVarValueString> getInitVarValuesStringSparse() const;
  std::span<const BranchingWeight> getIntegerVariableBranchingWeightsSparse() const;
  std::span<const SOSWeights> getSOSVariableBranchingWeightsSparse() const;
  std::span<const InitObjValue> getInitObjValuesSparse() const;
  std::span<const InitObjBound> getInitObjBoundsSparse() const;
  std::span<const InitConValue> getInitConValuesSparse() const;
  std::span<const InitDualVarValue> getInitDualVarValuesSparse() const;
  std::span<const OtherVariableOption> getAllOtherVariableOptions() const;
  std::span<const OtherObjectiveOption> getAllOtherObjectiveOptions() const;
  std::span<const OtherConstraintOption> getAllOtherConstraintOptions() const;
  std::span<const SolverOption> getAllSolverOptions() const;

  // The options that name exactly this solver, in document order. They throw like the whole lists.
  std::vector<const OtherVariableOption*> getOtherVariableOptions(std::string_view solver) const;
  std::vector<const OtherObjectiveOption*> getOtherObjectiveOptions(std::string_view solver) const;
  std::vector<const OtherConstraintOption*> getOtherConstraintOptions(
      std::string_view solver) const;

  /// With `includeUnassigned`, also the options that name no solver.
  std::vector<const SolverOption*> getSolverOptions(std::string_view solver,
                                                    bool includeUnassigned = false) const;

  // One slot for each of n variables, objectives or constraints, or for as many as the document
  // declares. Slots without an entry hold NaN, the empty text, or 0 for a dual. Nothing for an
  // absent list; ErrorClass for a negative or undeclared number and an index beyond it. A result is
  // valid until the same getter gives the next.
  std::optional<ValueSpan> getInitVarValuesDense();
  std::optional<ValueSpan> getInitVarValuesDense(int n);
  std::optional<TextSpan> getInitVarValuesStringDense();
  std::optional<TextSpan> getInitVarValuesStringDense(int n);
  std::optional<ValueSpan> getIntegerVariableBranchingWeightsDense();
  std::optional<ValueSpan> getIntegerVariableBranchingWeightsDense(int n);
  std::optional<ValueSpan> getInitObjValuesDense();
  std::optional<ValueSpan> getInitObjValuesDense(int n);
  std::optional<ValueSpan> getInitObjLowerBoundsDense();
  std::optional<ValueSpan> getInitObjLowerBoundsDense(int n);
  std::optional<ValueSpan> getInitObjUpperBoundsDense();
  std::optional<ValueSpan> getInitObjUpperBoundsDense(int n);
  std::optional<ValueSpan> getInitConValuesDense();
  std::optional<ValueSpan> getInitConValuesDense(int n);
  std::optional<ValueSpan> getInitDualVarLowerBoundsDense();
  std::optional<ValueSpan> getInitDualVarLowerBoundsDense(int n);
  std::optional<ValueSpan> getInitDualVarUpperBoundsDense();
  std::optional<ValueSpan> getInitDualVarUpperBoundsDense(int n);

  // One BasisStatusCode for each of n slots. These throw ErrorClass for an absent basis too, and a
  // result is valid until any of the three gives the next.
  std::span<const int> getVariableInitialBasisStatusDense(int n);
  std::span<const int> getSlackVariableInitialBasisStatusDense(int n);
  std::span<const int> getObjectiveInitialBasisStatusDense(int n);

  // The indexes of an ObjectKind in one basis state: -1 and false when that state has no list.
  // These throw ErrorClass for an absent basis.
  int getNumberOfInitialBasisElements(int object, int status) const;
  bool getInitialBasisElements(int object, int status, std::span<int> destination) const;

  // ---- Access by name (the tables are in AccessByName.cpp)

  // An unknown name reads as the empty text, -1, 0 and no entries.
  std::string getOptionStr(std::string_view name) const;
  int getOptionInt(std::string_view name) const;
  double getOptionDbl(std::string_view name) const;
  std::span<const OtherOption> getOtherOptions(std::string_view name) const;

  // An unknown name is refused. Some values are set under another name than they are read.
  bool setOptionStr(std::string_view name, std::string value);
  bool setOptionInt(std::string_view name, int value);
  bool setOptionDbl(std::string_view name, double value);
};

}  // namespace qv
