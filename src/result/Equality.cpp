/*
 * Decides whether two results, or two parts of them, are equal, by going through the tree member
 * by member from QVResult::IsEqual down. Each class hands pointers to its own members, nested
 * parts included, to equalMembers. Lists go through sameList, which finds the count and the vector
 * by layoutOf, so one function serves classes whose lists have different names. Checks joined by
 * && stop at the first difference. A member that is not named here has no say, so a new field has
 * to be added to the IsEqual of its class by hand.
 */
#include "common/Equality.h"

#include "result/Lists.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

/// The counts and the places that they cover.
template <class Holder>
bool sameList(const Holder& a, const Holder& b) {
  // The counts are compared as well as the places because countedPlaces clamps them: counts of -1
  // and 0 both cover no place, and counts of 3 and 5 over two entries both cover two, yet such
  // lists differ. Entries past the count are ignored: with a count of 1 over two entries, the
  // first alone is compared.
  return countOf(a) == countOf(b) && isEqual(countedPlaces(a), countedPlaces(b));
}

// Serves GeneralStatus and OptimizationSolutionStatus, which share no base class but use the same
// member names. Their substatus lists are found through layoutOf.
template <class T>
bool sameStatus(const T& a, const T& b) {
  return equalMembers(a, b, &T::type, &T::description) && sameList(a, b);
}

template <class T>
bool sameOther(const T& a, const T& b) {
  // These holders have two lists. The first call deduces the derived type and takes its indexed
  // entries; the second names the base class, for which layoutOf picks the enumerations. Without
  // the explicit argument the first list would be compared twice and the enumerations not at all.
  return equalMembers(a, b, &T::name, &T::value, &T::description) && sameList(a, b) &&
         sameList<EnumerableResult>(a, b);
}

}  // namespace

bool QVResult::IsEqual(const QVResult& that) const {
  using T = QVResult;
  return equalMembers(*this, that, &T::resultHeader, &T::general, &T::system, &T::service, &T::job,
                      &T::optimization);
}

// ---- The parts that describe the run ----

bool OtherResult::IsEqual(const OtherResult& that) const {
  return equalMembers(*this, that, &OtherResult::name, &OtherResult::value,
                      &OtherResult::description);
}

bool OtherResults::IsEqual(const OtherResults& that) const { return sameList(*this, that); }

bool GeneralSubstatus::IsEqual(const GeneralSubstatus& that) const {
  return equalMembers(*this, that, &GeneralSubstatus::name, &GeneralSubstatus::description);
}

bool GeneralStatus::IsEqual(const GeneralStatus& that) const { return sameStatus(*this, that); }

bool GeneralResult::IsEqual(const GeneralResult& that) const {
  using T = GeneralResult;
  // The time stamp is among the compared members, so two runs with the same outcome but different
  // stamps are unequal.
  return equalMembers(*this, that, &T::message, &T::serviceURI, &T::serviceName, &T::instanceName,
                      &T::jobID, &T::solverInvoked, &T::timeStamp, &T::generalStatus,
                      &T::otherResults);
}

bool SystemResult::IsEqual(const SystemResult& that) const {
  using T = SystemResult;
  return equalMembers(*this, that, &T::systemInformation, &T::availableDiskSpace,
                      &T::availableMemory, &T::availableCPUSpeed, &T::availableCPUNumber,
                      &T::otherResults);
}

bool ServiceResult::IsEqual(const ServiceResult& that) const {
  using T = ServiceResult;
  return equalMembers(*this, that, &T::currentState, &T::currentJobCount, &T::totalJobsSoFar,
                      &T::timeServiceStarted, &T::serviceUtilization, &T::otherResults);
}

bool TimeMeasurement::IsEqual(const TimeMeasurement& that) const {
  // The base class compares its own part. The call must stay qualified: a plain IsEqual(that)
  // would find this method again and recurse without end.
  return equalMembers(*this, that, &TimeMeasurement::type, &TimeMeasurement::category,
                      &TimeMeasurement::description) &&
         TimeSpan::IsEqual(that);
}

bool TimingInformation::IsEqual(const TimingInformation& that) const {
  return sameList(*this, that);
}

bool JobResult::IsEqual(const JobResult& that) const {
  using T = JobResult;
  return equalMembers(*this, that, &T::status, &T::submitTime, &T::scheduledStartTime,
                      &T::actualStartTime, &T::endTime, &T::timingInformation, &T::usedDiskSpace,
                      &T::usedMemory, &T::usedCPUSpeed, &T::usedCPUNumber, &T::otherResults);
}

// ---- The optimization part ----

template <int kObject, class Value>
bool ResultEntry<kObject, Value>::IsEqual(const ResultEntry& that) const {
  // An ObjValue that holds NaN is unequal even to its own copy, because == decides there. The
  // choice is an ordinary conditional, not if constexpr, so both branches must compile for double
  // and std::string alike.
  return idx == that.idx && name == that.name &&
         (kObject == ObjectKind::objectives ? value == that.value : isEqual(value, that.value));
}

// The body of the template is in this source file, so other source files can link to it only
// through these instantiations. VarValueString needs no line, being the same type as
// OtherVarResult. A new pairing of kind and value type would need one.
template bool VarValue::IsEqual(const VarValue&) const;
template bool ObjValue::IsEqual(const ObjValue&) const;
template bool DualVarValue::IsEqual(const DualVarValue&) const;
template bool OtherVarResult::IsEqual(const OtherVarResult&) const;
template bool OtherObjResult::IsEqual(const OtherObjResult&) const;
template bool OtherConResult::IsEqual(const OtherConResult&) const;

bool VariableValues::IsEqual(const VariableValues& that) const { return sameList(*this, that); }

bool VariableValuesString::IsEqual(const VariableValuesString& that) const {
  return sameList(*this, that);
}

bool ObjectiveValues::IsEqual(const ObjectiveValues& that) const { return sameList(*this, that); }

bool DualVariableValues::IsEqual(const DualVariableValues& that) const {
  return sameList(*this, that);
}

bool OtherVariableResult::IsEqual(const OtherVariableResult& that) const {
  return sameOther(*this, that);
}

bool OtherObjectiveResult::IsEqual(const OtherObjectiveResult& that) const {
  return sameOther(*this, that);
}

bool OtherConstraintResult::IsEqual(const OtherConstraintResult& that) const {
  return sameOther(*this, that);
}

bool VariableSolution::IsEqual(const VariableSolution& that) const {
  using T = VariableSolution;
  // Here sameList covers only the other results. The two value lists are separate optional members
  // and have to be named beside the basis status.
  return equalMembers(*this, that, &T::values, &T::valuesString, &T::basisStatus) &&
         sameList(*this, that);
}

bool ObjectiveSolution::IsEqual(const ObjectiveSolution& that) const {
  return equalMembers(*this, that, &ObjectiveSolution::values, &ObjectiveSolution::basisStatus) &&
         sameList(*this, that);
}

bool ConstraintSolution::IsEqual(const ConstraintSolution& that) const {
  return equalMembers(*this, that, &ConstraintSolution::dualValues,
                      &ConstraintSolution::basisStatus) &&
         sameList(*this, that);
}

bool ItemizedResult::IsEqual(const ItemizedResult& that) const {
  return equalMembers(*this, that, &ItemizedResult::name, &ItemizedResult::category,
                      &ItemizedResult::description) &&
         sameList(*this, that);
}

bool OtherSolutionResults::IsEqual(const OtherSolutionResults& that) const {
  return sameList(*this, that);
}

bool OtherSolverOutput::IsEqual(const OtherSolverOutput& that) const {
  return sameList(*this, that);
}

bool OptimizationSolutionSubstatus::IsEqual(const OptimizationSolutionSubstatus& that) const {
  return type == that.type && description == that.description;
}

bool OptimizationSolutionStatus::IsEqual(const OptimizationSolutionStatus& that) const {
  return sameStatus(*this, that);
}

bool OptimizationSolution::IsEqual(const OptimizationSolution& that) const {
  using T = OptimizationSolution;
  return equalMembers(*this, that, &T::targetObjectiveIdx, &T::targetObjectiveName,
                      &T::weightedObjectives, &T::message, &T::status, &T::variables,
                      &T::objectives, &T::constraints, &T::otherSolutionResults);
}

bool OptimizationResult::IsEqual(const OptimizationResult& that) const {
  using T = OptimizationResult;
  // The sizes are compared as stored, so one that is not set, -1, differs from 0.
  return equalMembers(*this, that, &T::numberOfVariables, &T::numberOfObjectives,
                      &T::numberOfConstraints, &T::otherSolverOutput) &&
         sameList(*this, that);
}

}  // namespace qv
