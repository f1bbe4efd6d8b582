// The getters of the solution list and of a solution's target, status, values and basis.

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "result/Kinds.h"
#include "result/Lists.h"
#include "result/Lookup.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

// A cache of -1 means not yet filled. The same -1 is the fallback handed to fetch, so a size that
// could not be read is not kept and the next call looks again. Once another number is stored, it
// is returned without a look at the result.
int cachedSize(int& cache, const QVResult& result, int OptimizationResult::*size) {
  if (cache == -1) cache = fetch(reach(result.optimization), size, -1);
  return cache;
}

// Callers build the Lookup themselves, because __func__ must expand in the public getter to carry
// that getter's name rather than this helper's.
const OptimizationSolutionStatus* statusOf(const Lookup& lookup, int solIdx) {
  return partOf(lookup.solution(solIdx), &OptimizationSolution::status);
}

// The kind supplies both member pointers, the part of the solution and the list in it, so one body
// serves variables, string variables, objectives and constraints.
auto* valuesOf(const Lookup& lookup, const auto& kind, int solIdx) {
  return partOf(lookup.part(kind, solIdx), kind.values);
}

// The position is a place in the stored list, not an index of the instance. If place 0 holds idx 7
// and value 2.5, getVarValue(0, 0) gives 2.5 and getVarValueIdx(0, 0) gives 7.
auto* valueAt(const Lookup& lookup, const auto& kind, int solIdx, int position) {
  return lookup.entry(valuesOf(lookup, kind, solIdx), position);
}

/// Null unless the status is "optimal", "locallyOptimal" or "globallyOptimal".
auto* optimalValuesOf(const OptimizationSolution* solution, const auto& kind) {
  // The first letter is left out of the search text because it is small in "optimal" and a capital
  // in "locallyOptimal". The two null tests must stay in front of the search.
  const bool optimal =
      solution && solution->status && solution->status->type.find("ptimal") != std::string::npos;
  return optimal ? reach(solution, kind.part, kind.values) : nullptr;
}

// The returned pointers lead into the deque, which keeps ownership. Appending to a deque leaves
// references to its elements valid, where a growing vector would move them; so pointers from this
// call and from earlier ones survive later calls.
std::vector<IndexValuePair*> collect(const auto* values, std::deque<IndexValuePair>& records) {
  std::vector<IndexValuePair*> pairs;
  if (!values) return pairs;
  for (const auto& entry : countedPlaces(*values)) {
    // Empty places are skipped, so the result can be shorter than the list, and a position in it
    // need not match one in the list.
    if (entry) pairs.push_back(&records.emplace_back(IndexValuePair{entry->idx, entry->value}));
  }
  return pairs;
}

}  // namespace

// ---- Sizes of the instance and the list of solutions ----

int QVResult::getVariableNumber() const {
  return cachedSize(cachedNumberOfVariables, *this, &OptimizationResult::numberOfVariables);
}

int QVResult::getObjectiveNumber() const {
  return cachedSize(cachedNumberOfObjectives, *this, &OptimizationResult::numberOfObjectives);
}

int QVResult::getConstraintNumber() const {
  return cachedSize(cachedNumberOfConstraints, *this, &OptimizationResult::numberOfConstraints);
}

// Read from the result at each call, unlike the three sizes above, which are cached.
int QVResult::getSolutionNumber() const {
  return fetch(unlessEmpty(reach(optimization)), &OptimizationResult::numberOfSolutions);
}

// ---- Target, status and message ----

int QVResult::getSolutionTargetObjectiveIdx(int solIdx) const {
  return fetch(Lookup(*this, __func__).solution(solIdx), &OptimizationSolution::targetObjectiveIdx);
}

std::string QVResult::getSolutionTargetObjectiveName(int solIdx) const {
  return fetch(Lookup(*this, __func__).solution(solIdx),
               &OptimizationSolution::targetObjectiveName);
}

bool QVResult::getSolutionWeightedObjectives(int solIdx) const {
  return fetch(Lookup(*this, __func__).solution(solIdx), &OptimizationSolution::weightedObjectives);
}

// A missing solution is answered with a text instead of going through Lookup, so callers receive a
// printable string in either case.
std::string QVResult::getSolutionMessage(int solIdx) const {
  return fetch(solutionAt(*this, solIdx), &OptimizationSolution::message, "there is no solution");
}

const OptimizationSolutionStatus* QVResult::getSolutionStatus(int solIdx) const {
  return statusOf({*this, __func__}, solIdx);
}

std::string QVResult::getSolutionStatusType(int solIdx) const {
  return fetch(statusOf({*this, __func__}, solIdx), &OptimizationSolutionStatus::type);
}

std::string QVResult::getSolutionStatusDescription(int solIdx) const {
  return fetch(statusOf({*this, __func__}, solIdx), &OptimizationSolutionStatus::description);
}

// The status itself acts as the list of its substatuses, so it is what gets counted.
int QVResult::getNumberOfSolutionSubstatuses(int solIdx) const {
  return fetchCount(statusOf({*this, __func__}, solIdx));
}

// One Lookup serves both steps, finding the status and then the entry in it.
std::string QVResult::getSolutionSubstatusType(int solIdx, int substatusIdx) const {
  const Lookup lookup(*this, __func__);
  return fetch(lookup.entry(unlessEmpty(statusOf(lookup, solIdx)), substatusIdx),
               &OptimizationSolutionSubstatus::type);
}

// Only the solution goes through Lookup here; the substatus is found by entryAt, unlike in
// getSolutionSubstatusType.
std::string QVResult::getSolutionSubstatusDescription(int solIdx, int substatusIdx) const {
  return fetch(entryAt(statusOf({*this, __func__}, solIdx), substatusIdx),
               &OptimizationSolutionSubstatus::description);
}

// ---- Values ----

int QVResult::getNumberOfPrimalVariableValues(int solIdx) const {
  return fetchCount(valuesOf({*this, __func__}, kVariables, solIdx));
}

// Gives the same count as getNumberOfPrimalVariableValues; only the name handed to Lookup differs.
int QVResult::getNumberOfVarValues(int solIdx) const {
  return fetchCount(valuesOf({*this, __func__}, kVariables, solIdx));
}

// The fallback is NaN because 0 or -1 could be a real value. Test for it with an isnan check,
// since NaN compares unequal even to itself.
double QVResult::getVarValue(int solIdx, int varIdx) const {
  return fetch(valueAt({*this, __func__}, kVariables, solIdx, varIdx), &VarValue::value, QVNaN());
}

int QVResult::getVarValueIdx(int solIdx, int varIdx) const {
  return fetch(valueAt({*this, __func__}, kVariables, solIdx, varIdx), &VarValue::idx, -1);
}

std::string QVResult::getVarValueName(int solIdx, int varIdx) const {
  return fetch(valueAt({*this, __func__}, kVariables, solIdx, varIdx), &VarValue::name);
}

int QVResult::getNumberOfVarValuesString(int solIdx) const {
  return fetchCount(valuesOf({*this, __func__}, kStringVariables, solIdx));
}

std::string QVResult::getVarValueString(int solIdx, int varIdx) const {
  return fetch(valueAt({*this, __func__}, kStringVariables, solIdx, varIdx),
               &VarValueString::value);
}

int QVResult::getVarValueStringIdx(int solIdx, int varIdx) const {
  return fetch(valueAt({*this, __func__}, kStringVariables, solIdx, varIdx), &VarValueString::idx,
               -1);
}

std::string QVResult::getVarValueStringName(int solIdx, int varIdx) const {
  return fetch(valueAt({*this, __func__}, kStringVariables, solIdx, varIdx), &VarValueString::name);
}

int QVResult::getNumberOfObjValues(int solIdx) const {
  return fetchCount(valuesOf({*this, __func__}, kObjectives, solIdx));
}

double QVResult::getObjValue(int solIdx, int objIdx) const {
  return fetch(valueAt({*this, __func__}, kObjectives, solIdx, objIdx), &ObjValue::value, QVNaN());
}

// The fallback is 0 here but -1 for variables and constraints, so one test for a missing index
// does not fit all three.
int QVResult::getObjValueIdx(int solIdx, int objIdx) const {
  return fetch(valueAt({*this, __func__}, kObjectives, solIdx, objIdx), &ObjValue::idx, 0);
}

std::string QVResult::getObjValueName(int solIdx, int objIdx) const {
  return fetch(valueAt({*this, __func__}, kObjectives, solIdx, objIdx), &ObjValue::name);
}

int QVResult::getNumberOfDualValues(int solIdx) const {
  return fetchCount(valuesOf({*this, __func__}, kConstraints, solIdx));
}

double QVResult::getDualValue(int solIdx, int conIdx) const {
  return fetch(valueAt({*this, __func__}, kConstraints, solIdx, conIdx), &DualVarValue::value,
               QVNaN());
}

int QVResult::getDualValueIdx(int solIdx, int conIdx) const {
  return fetch(valueAt({*this, __func__}, kConstraints, solIdx, conIdx), &DualVarValue::idx, -1);
}

std::string QVResult::getDualValueName(int solIdx, int conIdx) const {
  return fetch(valueAt({*this, __func__}, kConstraints, solIdx, conIdx), &DualVarValue::name);
}

// The objective comes first and the solution second, the reverse of the getters above. A value is
// returned only for the objective that the solution names as its target.
double QVResult::getOptimalObjValue(int objIdx, int solIdx) const {
  if (!unlessEmpty(reach(optimization))) {
    throw ErrorClass("No optimization or solution object defined");
  }
  const OptimizationSolution* solution = solutionAt(*this, solIdx);
  // The solution is tested before it is read, and the index is accepted before objectivePosition
  // turns it into a place.
  if (solution && solution->targetObjectiveIdx == objIdx && kObjectives.accepts(objIdx)) {
    // The place is computed from the index, not found by comparing the entries' idx, so this
    // relies on the list holding the objectives in order.
    const ObjValue* entry =
        entryAt(optimalValuesOf(solution, kObjectives), objectivePosition(objIdx));
    if (entry) return entry->value;
  }
  // Reached for a missing solution, another target, a refused index, a status that is not optimal
  // and an absent entry alike.
  throw ErrorClass("There is no optimal solution");
}

// Not const, because collect appends the records to a member. The vector is empty when the status
// is not optimal.
std::vector<IndexValuePair*> QVResult::getOptimalPrimalVariableValues(int solIdx) {
  return collect(optimalValuesOf(solutionAt(*this, solIdx), kVariables), optimalPrimalValues);
}

// Dual values are the values of the constraint kind; their records have a deque of their own.
std::vector<IndexValuePair*> QVResult::getOptimalDualVariableValues(int solIdx) {
  return collect(optimalValuesOf(solutionAt(*this, solIdx), kConstraints), optimalDualValues);
}

// ---- Basis ----

int QVResult::getBasisStatusNumberOfEl(int solIdx, int object, int status) const {
  const OptimizationSolution* solution = Lookup(*this, __func__).solution(solIdx);
  if (!solution) return -1;
  // The lambda is generic because the member pointer, and with it the type of the part, differs
  // from kind to kind.
  return withKind(object, __func__, [&](const auto& kind) {
    const auto& part = solution->*kind.part;
    return part && part->basisStatus ? part->basisStatus->getNumberOfEl(status) : -1;
  });
}

int QVResult::getBasisStatusEl(int solIdx, int object, int status, int j) const {
  const Lookup lookup(*this, __func__);
  // Checked ahead of withKind, so a missing solution is dealt with before the object code is
  // looked at.
  lookup.require(lookup.solution(solIdx), "solution");
  return withKind(object, __func__, [&](const auto& kind) {
    const BasisStatus* basis = reach(lookup.requiredPart(kind, solIdx).basisStatus);
    return lookup.require(basis, "basis status").getEl(status, j);
  });
}

}  // namespace qv
