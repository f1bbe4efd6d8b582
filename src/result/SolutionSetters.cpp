// The setters of the solution list and of a solution's target, status, values and basis.

#include "result/Kinds.h"
#include "result/Lists.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

// Creates the status if the solution has none yet, so the status setters need no earlier call to
// make one.
OptimizationSolutionStatus* ensureStatus(QVResult& result, int solIdx) {
  return ensurePartOf(ensureSolutionAt(result, solIdx), &OptimizationSolution::status);
}

// Creates nothing on the way, unlike ensureStatus: setNumberOfSolutionSubstatuses must have made
// the list before a substatus can be filled.
OptimizationSolutionSubstatus* substatusAt(QVResult& result, int solIdx, int substatusIdx) {
  return entryAt(partOf(solutionAt(result, solIdx), &OptimizationSolution::status), substatusIdx);
}

// Makes the part first and then the list inside it, each only where it is missing.
auto* ensureValues(QVResult& result, const auto& kind, int solIdx) {
  return ensurePartOf(ensurePartOf(ensureSolutionAt(result, solIdx), kind.part), kind.values);
}

/// Replaces the values of a kind by the pairs that `pairAt` gives for the positions 0 to n - 1.
bool storeValues(QVResult& result, const auto& kind, int solIdx, int n, auto pairAt) {
  auto* values = ensureValues(result, kind, solIdx);
  // The list is dereferenced only after resetList has succeeded, so this test must stay ahead of
  // the loop.
  if (!resetList(values, n)) return false;
  int position = 0;
  for (auto& entry : placesOf(*values)) {
    // The counter follows the order of the places: the first gets pairAt(0), the second pairAt(1).
    // Only idx and value are written, not the name.
    const IndexValuePair pair = pairAt(position++);
    entry->idx = pair.idx;
    entry->value = pair.value;
  }
  return true;
}

// The count comes from the instance, not from the span. With 3 variables, 2 values are refused,
// while 5 are accepted and the first 3 stored. A negative size is refused before anything is
// created.
bool storeDense(QVResult& result, const auto& kind, int solIdx, std::span<const double> values) {
  const int n = kind.sizeIn(result);
  if (n < 0 || sizeOf(values) < n) return false;
  return storeValues(result, kind, solIdx, n, [&](int k) {
    // The kind computes the index, because it need not equal the position, as with objectives.
    return IndexValuePair{kind.indexAt(k), values[k]};
  });
}

// Makes one entry per pair, in the given order and with idx as given; two pairs with idx 4 become
// two entries. The size of the instance is not consulted.
bool storeSparse(QVResult& result, const auto& kind, int solIdx,
                 std::span<const IndexValuePair> pairs) {
  return storeValues(result, kind, solIdx, sizeOf(pairs), [&](int k) { return pairs[k]; });
}

/// The list of values, if n is from 1 to the size of the instance.
auto* ensureValuesFor(QVResult& result, const auto& kind, int solIdx, int n) {
  // The range is tested first, so a refused count creates nothing. With 3 variables, counts 1 to 3
  // pass, while 0 and 4 give null.
  return n <= kind.sizeIn(result) && n >= 1 ? ensureValues(result, kind, solIdx) : nullptr;
}

// Fills an existing place and creates none, so the count of values must be set first. Position
// picks the place and idx is stored in it: setVarValue(0, 0, 7, "x", 2.5) writes idx 7 into place
// 0. The index is checked before the store, so a refused one leaves the entry as it was.
bool storeEntry(QVResult& result, const auto& kind, int solIdx, int position, int idx,
                std::string name, auto value) {
  auto* values = partOf(partOf(solutionAt(result, solIdx), kind.part), kind.values);
  return kind.accepts(idx) &&
         store(entryAt(values, position), {idx, std::move(name), std::move(value)});
}

}  // namespace

// ---- Sizes of the instance and the list of solutions ----

bool QVResult::setVariableNumber(int n) {
  return n >= 0 && store(&ensure(optimization).numberOfVariables, n);
}

bool QVResult::setObjectiveNumber(int n) {
  return n >= 0 && store(&ensure(optimization).numberOfObjectives, n);
}

bool QVResult::setConstraintNumber(int n) {
  return n >= 0 && store(&ensure(optimization).numberOfConstraints, n);
}

// Zero succeeds at once and touches nothing, a negative count fails, and a positive one is passed
// to resetList.
bool QVResult::setSolutionNumber(int n) {
  return n == 0 || (n > 0 && resetList(&ensure(optimization), n));
}

// ---- Target, status and message ----

bool QVResult::setSolutionTargetObjectiveIdx(int solIdx, int idx) {
  // Runs before the index is checked, so a refused index can still leave a new solution part
  // behind.
  OptimizationSolution* solution = ensureSolutionAt(*this, solIdx);
  return kObjectives.accepts(idx) &&
         store(solution, &OptimizationSolution::targetObjectiveIdx, idx);
}

bool QVResult::setSolutionTargetObjectiveName(int solIdx, std::string name) {
  return store(ensureSolutionAt(*this, solIdx), &OptimizationSolution::targetObjectiveName,
               std::move(name));
}

bool QVResult::setSolutionWeightedObjectives(int solIdx, bool weighted) {
  return store(ensureSolutionAt(*this, solIdx), &OptimizationSolution::weightedObjectives,
               weighted);
}

bool QVResult::setSolutionMessage(int solIdx, std::string message) {
  return store(ensureSolutionAt(*this, solIdx), &OptimizationSolution::message, std::move(message));
}

// The type goes first: if it is refused, the description is not written.
bool QVResult::setSolutionStatus(int solIdx, std::string type, std::string description) {
  return setSolutionStatusType(solIdx, std::move(type)) &&
         setSolutionStatusDescription(solIdx, std::move(description));
}

bool QVResult::setSolutionStatusType(int solIdx, std::string type) {
  OptimizationSolutionStatus* status = ensureStatus(*this, solIdx);
  // The left side of && is complete before the right begins, so the type is checked before it is
  // moved from. The status already exists by then, even for a refused type.
  return isOneOf(SolutionStatusType, type) &&
         store(status, &OptimizationSolutionStatus::type, std::move(type));
}

bool QVResult::setSolutionStatusDescription(int solIdx, std::string description) {
  return store(ensureStatus(*this, solIdx), &OptimizationSolutionStatus::description,
               std::move(description));
}

// Call this before the substatus setters, which look for an entry and do not make one.
bool QVResult::setNumberOfSolutionSubstatuses(int solIdx, int n) {
  return createList(ensureStatus(*this, solIdx), n);
}

bool QVResult::setSolutionSubstatusType(int solIdx, int substatusIdx, std::string type) {
  return isOneOf(SolutionSubstatusType, type) &&
         store(substatusAt(*this, solIdx, substatusIdx), &OptimizationSolutionSubstatus::type,
               std::move(type));
}

bool QVResult::setSolutionSubstatusDescription(int solIdx, int substatusIdx,
                                               std::string description) {
  return store(substatusAt(*this, solIdx, substatusIdx),
               &OptimizationSolutionSubstatus::description, std::move(description));
}

// ---- Values ----

bool QVResult::setPrimalVariableValuesDense(int solIdx, std::span<const double> x) {
  return storeDense(*this, kVariables, solIdx, x);
}

bool QVResult::setObjectiveValuesDense(int solIdx, std::span<const double> z) {
  // With no objectives there is nothing to store, which counts as success. An unknown size is -1,
  // not 0, so it goes on to storeDense.
  return getObjectiveNumber() == 0 || storeDense(*this, kObjectives, solIdx, z);
}

// Differs from setConstraintValuesDense only when the instance has 0 constraints: this one returns
// true, the other false.
bool QVResult::setDualVariableValuesDense(int solIdx, std::span<const double> y) {
  return getConstraintNumber() == 0 || setConstraintValuesDense(solIdx, y);
}

bool QVResult::setConstraintValuesDense(int solIdx, std::span<const double> y) {
  if (getConstraintNumber() <= 0) return false;
  if (!y.empty()) return storeDense(*this, kConstraints, solIdx, y);
  ConstraintSolution* constraints =
      ensurePartOf(ensureSolutionAt(*this, solIdx), kConstraints.part);
  // An empty span removes the dual values alone; the constraint part stays, with any basis status
  // it holds.
  if (constraints) constraints->dualValues.reset();
  return constraints != nullptr;
}

bool QVResult::setPrimalVariableValuesSparse(int solIdx, std::span<const IndexValuePair> x) {
  return storeSparse(*this, kVariables, solIdx, x);
}

bool QVResult::setObjectiveValuesSparse(int solIdx, std::span<const IndexValuePair> z) {
  // An empty span succeeds and leaves earlier values in place, whereas
  // setPrimalVariableValuesSparse passes it on to storeSparse.
  return z.empty() || storeSparse(*this, kObjectives, solIdx, z);
}

bool QVResult::setDualVariableValuesSparse(int solIdx, std::span<const IndexValuePair> y) {
  return y.empty() || storeSparse(*this, kConstraints, solIdx, y);
}

// The count is not compared with the instance here; setNumberOfPrimalVariableValues does that.
bool QVResult::setNumberOfVarValues(int solIdx, int n) {
  return createList(ensureValues(*this, kVariables, solIdx), n);
}

bool QVResult::setNumberOfVarValuesString(int solIdx, int n) {
  return createList(ensureValues(*this, kStringVariables, solIdx), n);
}

bool QVResult::setNumberOfObjValues(int solIdx, int n) {
  return createList(ensureValues(*this, kObjectives, solIdx), n);
}

bool QVResult::setNumberOfDualValues(int solIdx, int n) {
  return createList(ensureValues(*this, kConstraints, solIdx), n);
}

bool QVResult::setNumberOfPrimalVariableValues(int solIdx, int n) {
  return createList(ensureValuesFor(*this, kVariables, solIdx, n), n);
}

// Bounded by the number of objectives, which therefore has to be set first.
bool QVResult::setNumberOfObjectiveValues(int solIdx, int n) {
  return recountList(ensureValuesFor(*this, kObjectives, solIdx, n), n);
}

bool QVResult::setNumberOfDualVariableValues(int solIdx, int n) {
  return recountList(ensureValuesFor(*this, kConstraints, solIdx, n), n);
}

bool QVResult::setVarValue(int solIdx, int varIdx, int idx, std::string name, double value) {
  return storeEntry(*this, kVariables, solIdx, varIdx, idx, std::move(name), value);
}

bool QVResult::setVarValueString(int solIdx, int varIdx, int idx, std::string name,
                                 std::string value) {
  return storeEntry(*this, kStringVariables, solIdx, varIdx, idx, std::move(name),
                    std::move(value));
}

// Here objIdx is the place in the list, and idx is the objective's index, the one that the kind
// must accept.
bool QVResult::setObjValue(int solIdx, int objIdx, int idx, std::string name, double value) {
  return storeEntry(*this, kObjectives, solIdx, objIdx, idx, std::move(name), value);
}

bool QVResult::setDualValue(int solIdx, int conIdx, int idx, std::string name, double value) {
  return storeEntry(*this, kConstraints, solIdx, conIdx, idx, std::move(name), value);
}

// ---- Basis ----

bool QVResult::setBasisStatus(int solIdx, int object, int status, std::span<const int> idx) {
  OptimizationSolution* solution = ensureSolutionAt(*this, solIdx);
  // Needed because the lambda dereferences the solution without a test of its own.
  if (!solution) return false;
  return withKind(object, __func__, [&](const auto& kind) {
    BasisStatus& basis = ensure(ensure(solution->*kind.part).basisStatus);
    // The indices are checked as a whole before the first is stored, so one refused index keeps
    // the entire vector out. The basis has been created by then.
    return kind.acceptsAll(idx) && basis.setIntVector(status, idx);
  });
}

}  // namespace qv
