// The getters of the other results of a solution and of the solver outputs.

#include "result/Kinds.h"
#include "result/Lists.h"
#include "result/Lookup.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

/// The part of a kind, if it has other results.
auto* othersOf(const Lookup& lookup, const auto& kind, int solIdx) {
  // An empty part becomes null here, so callers treat a solution whose list has no entries just
  // like one that has no such part.
  return unlessEmpty(lookup.part(kind, solIdx));
}

// Goes from solution to part to entry. A missing or empty part comes back from othersOf as null
// and passes through, so the getter falls back to its default. With a list of two results,
// otherIdx 0 and 1 are found, while 2 is outside the list and throws ErrorClass.
auto* otherAt(const Lookup& lookup, const auto& kind, int solIdx, int otherIdx) {
  return lookup.entry(othersOf(lookup, kind, solIdx), otherIdx);
}

// The second unlessEmpty does for the entries of one other result what othersOf does for the list
// of results: a result without entries reads as absent, and the caller's default is returned
// whatever the position.
auto* otherEntryAt(const Lookup& lookup, const auto& kind, int solIdx, int otherIdx, int position) {
  return lookup.entry(unlessEmpty(otherAt(lookup, kind, solIdx, otherIdx)), position);
}

// Strict counterpart of otherAt for the enumeration getters. Each require names the level that is
// absent in its message, going from the array inward to the single enumeration. It returns a
// reference, so callers read a field directly and have no default to supply.
const OtherOptionEnumeration& enumerationAt(const Lookup& lookup, const auto& kind, int solIdx,
                                            int otherIdx, int enumIdx) {
  // The messages about objectives speak of variables too.
  const std::string subject =
      kind.object == ObjectKind::constraints ? "other constraint" : "other variable";
  const auto& part = lookup.requiredPart(kind, solIdx);
  // The pointer type matters: seen as an EnumerableResult, the result offers its list of
  // enumerations to unlessEmpty and entry below. With auto, as in otherEntryAt, the same calls
  // would work on the variables, objectives or constraints listed in it.
  const EnumerableResult* other = lookup.entry(&part, otherIdx);
  lookup.require(unlessEmpty(&part), subject + " array");
  lookup.require(other, subject + " result");
  lookup.require(unlessEmpty(other), "enumerations array");
  return lookup.require(lookup.entry(other, enumIdx), "enumeration");
}

// These results describe the solution itself and not one of the three kinds, so the part is
// reached through a fixed member pointer instead of a kind.
const OtherSolutionResults* solutionResultsOf(const Lookup& lookup, int solIdx) {
  return partOf(lookup.solution(solIdx), &OptimizationSolution::otherSolutionResults);
}

// Unlike otherAt, this hands the list to entry without unlessEmpty, so a list that exists but has
// no entries is not turned into an absent one here.
const OtherSolutionResult* solutionResultAt(const Lookup& lookup, int solIdx, int otherIdx) {
  return lookup.entry(solutionResultsOf(lookup, solIdx), otherIdx);
}

// Solver outputs hang directly on the optimization part. No solution index is involved, so these
// getters work without solutions; the pointer is null while there is no optimization part.
const OtherSolverOutput* solverOutputsOf(const QVResult& result) {
  return reach(result.optimization, &OptimizationResult::otherSolverOutput);
}

}  // namespace

// ---- Variables ----

int QVResult::getNumberOfOtherVariableResults(int solIdx) const {
  // The Lookup is built in the getter because __func__ names the function it is written in; inside
  // a helper it would give the helper's name. The temporary lives until the end of the return
  // statement, long enough for the whole chain. An empty list answers -1 like an absent one, not
  // 0, because othersOf has made it null.
  return fetchCount(othersOf({*this, __func__}, kVariables, solIdx));
}

std::string QVResult::getOtherVariableResultName(int solIdx, int otherIdx) const {
  // The name, value and description sit in the base EnumerableResult, so the same member pointers
  // serve variables, objectives and constraints.
  return fetch(otherAt({*this, __func__}, kVariables, solIdx, otherIdx), &EnumerableResult::name);
}

std::string QVResult::getOtherVariableResultValue(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kVariables, solIdx, otherIdx), &EnumerableResult::value);
}

std::string QVResult::getOtherVariableResultDescription(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kVariables, solIdx, otherIdx),
               &EnumerableResult::description);
}

int QVResult::getOtherVariableResultNumberOfVar(int solIdx, int otherIdx) const {
  // Counts the entries of one other result. The result is passed on without unlessEmpty, so one
  // that exists but has no entries is not made to look absent.
  return fetchCount(otherAt({*this, __func__}, kVariables, solIdx, otherIdx));
}

// Takes the same path as getOtherVariableResultNumberOfVar, but spells out the steps of otherAt so
// that it can hand lookup.entry its own wording for the index.
int QVResult::getAnOtherVariableResultNumberOfVar(int solIdx, int otherIdx) const {
  const Lookup lookup(*this, __func__);
  return fetchCount(
      lookup.entry(othersOf(lookup, kVariables, solIdx), otherIdx, "other variables result index"));
}

std::string QVResult::getOtherVariableResultVar(int solIdx, int otherIdx, int varIdx) const {
  return fetch(otherEntryAt({*this, __func__}, kVariables, solIdx, otherIdx, varIdx),
               &OtherVarResult::value);
}

// Translates a position in the list into the index stored there. If the entries hold idx 4 and 7,
// varIdx 1 gives 7. The -1 is the answer when the other result or its entries are absent.
int QVResult::getOtherVariableResultVarIdx(int solIdx, int otherIdx, int varIdx) const {
  return fetch(otherEntryAt({*this, __func__}, kVariables, solIdx, otherIdx, varIdx),
               &OtherVarResult::idx, -1);
}

int QVResult::getOtherVariableResultNumberOfEnumerations(int solIdx, int otherIdx) const {
  // Wrapping the result in enumerationsOf switches the count from its variables to its
  // enumerations; the two lists are independent of each other.
  return fetchCount(enumerationsOf(otherAt({*this, __func__}, kVariables, solIdx, otherIdx)));
}

std::string QVResult::getOtherVariableResultEnumerationValue(int solIdx, int otherIdx,
                                                             int enumIdx) const {
  // No fetch is needed, since enumerationAt either gives a real enumeration or throws. The text is
  // copied into the return value.
  return enumerationAt({*this, __func__}, kVariables, solIdx, otherIdx, enumIdx).value;
}

std::string QVResult::getOtherVariableResultEnumerationDescription(int solIdx, int otherIdx,
                                                                   int enumIdx) const {
  return enumerationAt({*this, __func__}, kVariables, solIdx, otherIdx, enumIdx).description;
}

int QVResult::getOtherVariableResultEnumerationNumberOfEl(int solIdx, int otherIdx,
                                                          int enumIdx) const {
  return enumerationAt({*this, __func__}, kVariables, solIdx, otherIdx, enumIdx).numberOfEl;
}

// The enumeration is settled first, so a missing level is reported before j is looked at. What
// happens to a j outside the enumeration is up to getEl.
int QVResult::getOtherVariableResultEnumerationEl(int solIdx, int otherIdx, int enumIdx,
                                                  int j) const {
  return enumerationAt({*this, __func__}, kVariables, solIdx, otherIdx, enumIdx).getEl(j);
}

// ---- Objectives ----

int QVResult::getNumberOfOtherObjectiveResults(int solIdx) const {
  // The objective getters run through the same helpers as the variable getters; passing
  // kObjectives is what selects the other part.
  return fetchCount(othersOf({*this, __func__}, kObjectives, solIdx));
}

std::string QVResult::getOtherObjectiveResultName(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kObjectives, solIdx, otherIdx), &EnumerableResult::name);
}

std::string QVResult::getOtherObjectiveResultValue(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kObjectives, solIdx, otherIdx), &EnumerableResult::value);
}

std::string QVResult::getOtherObjectiveResultDescription(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kObjectives, solIdx, otherIdx),
               &EnumerableResult::description);
}

int QVResult::getOtherObjectiveResultNumberOfObj(int solIdx, int otherIdx) const {
  return fetchCount(otherAt({*this, __func__}, kObjectives, solIdx, otherIdx));
}

std::string QVResult::getOtherObjectiveResultObj(int solIdx, int otherIdx, int objIdx) const {
  return fetch(otherEntryAt({*this, __func__}, kObjectives, solIdx, otherIdx, objIdx),
               &OtherObjResult::value);
}

int QVResult::getOtherObjectiveResultObjIdx(int solIdx, int otherIdx, int objIdx) const {
  const Lookup lookup(*this, __func__);
  // Without this test the answer would be -1, as it is for variables and constraints. It comes
  // before the lookup of the entry, so otherIdx and objIdx play no role when the list of results
  // is absent or empty; solIdx has been used by then.
  if (!othersOf(lookup, kObjectives, solIdx)) return 0;
  return fetch(otherEntryAt(lookup, kObjectives, solIdx, otherIdx, objIdx), &OtherObjResult::idx,
               -1);
}

int QVResult::getOtherObjectiveResultNumberOfEnumerations(int solIdx, int otherIdx) const {
  return fetchCount(enumerationsOf(otherAt({*this, __func__}, kObjectives, solIdx, otherIdx)));
}

// Throws where getOtherObjectiveResultValue would return the empty text, so ask for the number of
// enumerations first when it is not known whether there are some.
std::string QVResult::getOtherObjectiveResultEnumerationValue(int solIdx, int otherIdx,
                                                              int enumIdx) const {
  return enumerationAt({*this, __func__}, kObjectives, solIdx, otherIdx, enumIdx).value;
}

std::string QVResult::getOtherObjectiveResultEnumerationDescription(int solIdx, int otherIdx,
                                                                    int enumIdx) const {
  return enumerationAt({*this, __func__}, kObjectives, solIdx, otherIdx, enumIdx).description;
}

int QVResult::getOtherObjectiveResultEnumerationNumberOfEl(int solIdx, int otherIdx,
                                                           int enumIdx) const {
  return enumerationAt({*this, __func__}, kObjectives, solIdx, otherIdx, enumIdx).numberOfEl;
}

int QVResult::getOtherObjectiveResultEnumerationEl(int solIdx, int otherIdx, int enumIdx,
                                                   int j) const {
  return enumerationAt({*this, __func__}, kObjectives, solIdx, otherIdx, enumIdx).getEl(j);
}

// ---- Constraints ----

int QVResult::getNumberOfOtherConstraintResults(int solIdx) const {
  // Same rule as for the other two kinds: -1 stands for both a missing and an empty list, so a
  // loop up to this count does nothing in either case.
  return fetchCount(othersOf({*this, __func__}, kConstraints, solIdx));
}

std::string QVResult::getOtherConstraintResultName(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kConstraints, solIdx, otherIdx), &EnumerableResult::name);
}

std::string QVResult::getOtherConstraintResultValue(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kConstraints, solIdx, otherIdx),
               &EnumerableResult::value);
}

std::string QVResult::getOtherConstraintResultDescription(int solIdx, int otherIdx) const {
  return fetch(otherAt({*this, __func__}, kConstraints, solIdx, otherIdx),
               &EnumerableResult::description);
}

int QVResult::getOtherConstraintResultNumberOfCon(int solIdx, int otherIdx) const {
  return fetchCount(otherAt({*this, __func__}, kConstraints, solIdx, otherIdx));
}

std::string QVResult::getOtherConstraintResultCon(int solIdx, int otherIdx, int conIdx) const {
  return fetch(otherEntryAt({*this, __func__}, kConstraints, solIdx, otherIdx, conIdx),
               &OtherConResult::value);
}

// Has no special case like the objective version: -1 is returned both when the solution has no
// other constraint results and when this one has no entries.
int QVResult::getOtherConstraintResultConIdx(int solIdx, int otherIdx, int conIdx) const {
  return fetch(otherEntryAt({*this, __func__}, kConstraints, solIdx, otherIdx, conIdx),
               &OtherConResult::idx, -1);
}

int QVResult::getOtherConstraintResultNumberOfEnumerations(int solIdx, int otherIdx) const {
  return fetchCount(enumerationsOf(otherAt({*this, __func__}, kConstraints, solIdx, otherIdx)));
}

std::string QVResult::getOtherConstraintResultEnumerationValue(int solIdx, int otherIdx,
                                                               int enumIdx) const {
  // For this kind enumerationAt speaks of an "other constraint" in its messages, which sets them
  // apart from those of the other two kinds.
  return enumerationAt({*this, __func__}, kConstraints, solIdx, otherIdx, enumIdx).value;
}

std::string QVResult::getOtherConstraintResultEnumerationDescription(int solIdx, int otherIdx,
                                                                     int enumIdx) const {
  return enumerationAt({*this, __func__}, kConstraints, solIdx, otherIdx, enumIdx).description;
}

int QVResult::getOtherConstraintResultEnumerationNumberOfEl(int solIdx, int otherIdx,
                                                            int enumIdx) const {
  return enumerationAt({*this, __func__}, kConstraints, solIdx, otherIdx, enumIdx).numberOfEl;
}

int QVResult::getOtherConstraintResultEnumerationEl(int solIdx, int otherIdx, int enumIdx,
                                                    int j) const {
  return enumerationAt({*this, __func__}, kConstraints, solIdx, otherIdx, enumIdx).getEl(j);
}

// ---- The solution as a whole ----

int QVResult::getNumberOfOtherSolutionResults(int solIdx) const {
  // The list goes to fetchCount as it is, whereas the counts of other variable, objective and
  // constraint results first turn an empty list into an absent one.
  return fetchCount(solutionResultsOf({*this, __func__}, solIdx));
}

std::string QVResult::getOtherSolutionResultName(int solIdx, int otherIdx) const {
  return fetch(solutionResultAt({*this, __func__}, solIdx, otherIdx), &OtherSolutionResult::name);
}

std::string QVResult::getOtherSolutionResultCategory(int solIdx, int otherIdx) const {
  return fetch(solutionResultAt({*this, __func__}, solIdx, otherIdx),
               &OtherSolutionResult::category);
}

std::string QVResult::getOtherSolutionResultDescription(int solIdx, int otherIdx) const {
  return fetch(solutionResultAt({*this, __func__}, solIdx, otherIdx),
               &OtherSolutionResult::description);
}

int QVResult::getOtherSolutionResultNumberOfItems(int solIdx, int otherIdx) const {
  return fetchCount(solutionResultAt({*this, __func__}, solIdx, otherIdx));
}

std::string QVResult::getOtherSolutionResultItem(int solIdx, int otherIdx, int itemIdx) const {
  const Lookup lookup(*this, __func__);
  // The items are plain strings, so there is no member to pick and valueOr takes the place of
  // fetch. A result without items counts as absent and gives the empty text, whatever itemIdx is.
  return valueOr(lookup.entry(unlessEmpty(solutionResultAt(lookup, solIdx, otherIdx)), itemIdx));
}

// ---- Solver outputs ----

int QVResult::getNumberOfSolverOutputs() const { return fetchCount(solverOutputsOf(*this)); }

std::string QVResult::getSolverOutputName(int otherIdx) const {
  // The Lookup serves just to resolve otherIdx and to carry the getter's name; the list itself
  // comes straight from the optimization part.
  return fetch(Lookup(*this, __func__).entry(solverOutputsOf(*this), otherIdx),
               &SolverOutput::name);
}

std::string QVResult::getSolverOutputCategory(int otherIdx) const {
  return fetch(Lookup(*this, __func__).entry(solverOutputsOf(*this), otherIdx),
               &SolverOutput::category);
}

std::string QVResult::getSolverOutputDescription(int otherIdx) const {
  return fetch(Lookup(*this, __func__).entry(solverOutputsOf(*this), otherIdx),
               &SolverOutput::description);
}

int QVResult::getSolverOutputNumberOfItems(int otherIdx) const {
  return fetchCount(Lookup(*this, __func__).entry(solverOutputsOf(*this), otherIdx));
}

std::string QVResult::getSolverOutputItem(int otherIdx, int itemIdx) const {
  const Lookup lookup(*this, __func__);
  // Two lookups in a row: the inner one finds the output, the outer one its item. Null from the
  // inner one passes through to the empty text. Neither level uses unlessEmpty, unlike
  // getOtherSolutionResultItem.
  return valueOr(lookup.entry(lookup.entry(solverOutputsOf(*this), otherIdx), itemIdx));
}

}  // namespace qv
