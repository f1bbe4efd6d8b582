// The setters of the other results of a solution and of the solver outputs.

#include <numeric>

#include "result/Kinds.h"
#include "result/Lists.h"
#include "result/QVResult.h"

namespace qv {

using namespace results;

namespace {

// Creates what is missing on the way, the solution's entry and the part of this kind, before it
// makes the list. createList refuses a list that already has entries, and a part created just
// before such a refusal stays.
bool createOthers(QVResult& result, const auto& kind, int solIdx, int n) {
  return createList(ensurePartOf(ensureSolutionAt(result, solIdx), kind.part), n);
}

// Looks up without creating: a missing solution, part or entry gives null, which the callers turn
// into a refusal. So setSolutionNumber and the setNumberOf call of the kind have to come before
// the setters that go through here.
auto* otherAt(QVResult& result, const auto& kind, int solIdx, int otherIdx) {
  return entryAt(partOf(solutionAt(result, solIdx), kind.part), otherIdx);
}

bool storeText(QVResult& result, const auto& kind, int solIdx, int otherIdx,
               std::string EnumerableResult::*member, std::string text) {
  // The size test comes first, so while the size is not set nothing is looked up or stored. A size
  // of 0 is a set size and passes; -1 means that it is not set.
  return kind.sizeIn(result) >= 0 &&
         store(otherAt(result, kind, solIdx, otherIdx), member, std::move(text));
}

// Null from otherAt passes through entryAt, so callers need a single check, made by store or by
// storeIdx itself.
auto* otherEntryAt(QVResult& result, const auto& kind, int solIdx, int otherIdx, int position) {
  return entryAt(otherAt(result, kind, solIdx, otherIdx), position);
}

bool storeIdx(QVResult& result, const auto& kind, int solIdx, int otherIdx, int position, int idx) {
  auto* entry = otherEntryAt(result, kind, solIdx, otherIdx, position);
  // The order counts: entry must be known to exist before the address of its idx is formed, and
  // the kind must accept the index before it is stored. The kind decides because the sign differs;
  // objectives count -1, -2 and so on.
  return entry && kind.accepts(idx) && store(&entry->idx, idx);
}

// Does not create the part, so the setters of single fields are refused until
// setNumberOfOtherSolutionResults has made the list.
OtherSolutionResults* solutionResultsOf(QVResult& result, int solIdx) {
  return partOf(solutionAt(result, solIdx), &OptimizationSolution::otherSolutionResults);
}

OtherSolverOutput* solverOutputsOf(QVResult& result) {
  return reach(result.optimization, &OptimizationResult::otherSolverOutput);
}

}  // namespace

bool QVResult::setAnOtherVariableResultSparse(int solIdx, int otherIdx, std::string name,
                                              std::string value, std::string description,
                                              std::span<const int> idx,
                                              std::span<const std::string> s, int n) {
  OtherVariableResult* other = otherAt(*this, kVariables, solIdx, otherIdx);
  // Both arrays are measured before resetList, because the reset discards the old entries. With n
  // = 3 and only two texts the call is refused and the old result stays whole. A negative n gets
  // past the comparisons and is refused by resetList, as is a missing result.
  if (sizeOf(idx) < n || sizeOf(s) < n || !resetList(other, n)) return false;
  // Nothing can be refused from here on, so texts and entries change together. The size of the
  // instance is not consulted, unlike in storeText.
  other->name = std::move(name);
  other->value = std::move(value);
  other->description = std::move(description);
  // Arrays longer than n are allowed; what lies beyond the first n elements is ignored.
  for (int k = 0; k < n; ++k) {
    other->var[k].idx = idx[k];
    other->var[k].value = s[k];
  }
  return true;
}

bool QVResult::setAnOtherVariableResultDense(int solIdx, int otherIdx, std::string name,
                                             std::string value, std::string description,
                                             std::span<const std::string> s) {
  // Numbers the texts 0, 1, 2 and so on, and leaves the length check to the sparse setter. With
  // three variables and five texts, idx holds 0 to 4 and the first three pairs are stored; with
  // two texts the call is refused. An unset variable number arrives as -1 and is refused as a
  // negative count. The vector may be local because its values are copied.
  std::vector<int> idx(s.size());
  std::iota(idx.begin(), idx.end(), 0);
  return setAnOtherVariableResultSparse(solIdx, otherIdx, std::move(name), std::move(value),
                                        std::move(description), idx, s, getVariableNumber());
}

bool QVResult::setOtherOptionEnumeration(int solIdx, int otherIdx, int object, int enumIdx,
                                         std::string value, std::string description,
                                         std::span<const int> idx) {
  // A missing solution is refused before the object code is examined.
  if (!solutionAt(*this, solIdx)) return false;
  return withKind(object, __func__, [&](const auto& kind) {
    // Held as the base type so that the calls below reach the enumerations and not the entries of
    // the kind, as in the getters.
    EnumerableResult* other = otherAt(*this, kind, solIdx, otherIdx);
    // A result whose number of enumerations has not been set gives null here and the call is
    // refused. Otherwise the place at enumIdx is filled when it is still empty.
    OtherOptionEnumeration* enumeration = ensureEntryAt(unlessEmpty(other), enumIdx);
    // The indexes are checked after the enumeration has been created, so a refusal because of a
    // wrong index can leave a default enumeration in its place. An existing one keeps its contents
    // in that case.
    return enumeration && kind.acceptsAll(idx) &&
           enumeration->setOtherOptionEnumeration(std::move(value), std::move(description), idx);
  });
}

// ---- Variables ----

bool QVResult::setNumberOfOtherVariableResults(int solIdx, int n) {
  // Has to come before the other setters of this section, which look up results but do not create
  // them. A second call is refused once the list has entries.
  return createOthers(*this, kVariables, solIdx, n);
}

bool QVResult::setOtherVariableResultName(int solIdx, int otherIdx, std::string name) {
  return storeText(*this, kVariables, solIdx, otherIdx, &EnumerableResult::name, std::move(name));
}

bool QVResult::setOtherVariableResultValue(int solIdx, int otherIdx, std::string value) {
  return storeText(*this, kVariables, solIdx, otherIdx, &EnumerableResult::value, std::move(value));
}

bool QVResult::setOtherVariableResultDescription(int solIdx, int otherIdx,
                                                 std::string description) {
  return storeText(*this, kVariables, solIdx, otherIdx, &EnumerableResult::description,
                   std::move(description));
}

bool QVResult::setOtherVariableResultNumberOfVar(int solIdx, int otherIdx, int n) {
  // Uses resetList and not createList, so a repeated call is accepted and discards the entries
  // stored before. Set the number first and fill the entries afterwards.
  return resetList(otherAt(*this, kVariables, solIdx, otherIdx), n);
}

bool QVResult::setOtherVariableResultVar(int solIdx, int otherIdx, int varIdx, std::string value) {
  // Goes straight to the entry without storeText, so it works even while the number of variables
  // is not set.
  return store(otherEntryAt(*this, kVariables, solIdx, otherIdx, varIdx), &OtherVarResult::value,
               std::move(value));
}

bool QVResult::setOtherVariableResultVarIdx(int solIdx, int otherIdx, int varIdx, int idx) {
  return storeIdx(*this, kVariables, solIdx, otherIdx, varIdx, idx);
}

// Sets the name kept in one entry of the list, not the name of the other result that
// setOtherVariableResultName stores.
bool QVResult::setOtherVariableResultVarName(int solIdx, int otherIdx, int varIdx,
                                             std::string name) {
  return store(otherEntryAt(*this, kVariables, solIdx, otherIdx, varIdx), &OtherVarResult::name,
               std::move(name));
}

bool QVResult::setOtherVariableResultNumberOfEnumerations(int solIdx, int otherIdx, int n) {
  // Resets just the enumerations; the variables listed in the same result stay as they are.
  return resetList(enumerationsOf(otherAt(*this, kVariables, solIdx, otherIdx)), n);
}

// ---- Objectives ----

bool QVResult::setNumberOfOtherObjectiveResults(int solIdx, int n) {
  return createOthers(*this, kObjectives, solIdx, n);
}

bool QVResult::setOtherObjectiveResultName(int solIdx, int otherIdx, std::string name) {
  return storeText(*this, kObjectives, solIdx, otherIdx, &EnumerableResult::name, std::move(name));
}

bool QVResult::setOtherObjectiveResultValue(int solIdx, int otherIdx, std::string value) {
  return storeText(*this, kObjectives, solIdx, otherIdx, &EnumerableResult::value,
                   std::move(value));
}

bool QVResult::setOtherObjectiveResultDescription(int solIdx, int otherIdx,
                                                  std::string description) {
  return storeText(*this, kObjectives, solIdx, otherIdx, &EnumerableResult::description,
                   std::move(description));
}

bool QVResult::setOtherObjectiveResultNumberOfObj(int solIdx, int otherIdx, int n) {
  return resetList(otherAt(*this, kObjectives, solIdx, otherIdx), n);
}

bool QVResult::setOtherObjectiveResultObj(int solIdx, int otherIdx, int objIdx, std::string value) {
  return store(otherEntryAt(*this, kObjectives, solIdx, otherIdx, objIdx), &OtherObjResult::value,
               std::move(value));
}

bool QVResult::setOtherObjectiveResultObjIdx(int solIdx, int otherIdx, int objIdx, int idx) {
  // kObjectives brings its own rule for the index: -1 for the first objective is accepted, while a
  // variable index such as 0 is refused.
  return storeIdx(*this, kObjectives, solIdx, otherIdx, objIdx, idx);
}

bool QVResult::setOtherObjectiveResultObjName(int solIdx, int otherIdx, int objIdx,
                                              std::string name) {
  return store(otherEntryAt(*this, kObjectives, solIdx, otherIdx, objIdx), &OtherObjResult::name,
               std::move(name));
}

bool QVResult::setOtherObjectiveResultNumberOfEnumerations(int solIdx, int otherIdx, int n) {
  return resetList(enumerationsOf(otherAt(*this, kObjectives, solIdx, otherIdx)), n);
}

// ---- Constraints ----

bool QVResult::setNumberOfOtherConstraintResults(int solIdx, int n) {
  return createOthers(*this, kConstraints, solIdx, n);
}

bool QVResult::setOtherConstraintResultName(int solIdx, int otherIdx, std::string name) {
  // Needs the constraint number to be set, because storeText asks the kind it is given; a known
  // variable number does not help here.
  return storeText(*this, kConstraints, solIdx, otherIdx, &EnumerableResult::name, std::move(name));
}

bool QVResult::setOtherConstraintResultValue(int solIdx, int otherIdx, std::string value) {
  return storeText(*this, kConstraints, solIdx, otherIdx, &EnumerableResult::value,
                   std::move(value));
}

bool QVResult::setOtherConstraintResultDescription(int solIdx, int otherIdx,
                                                   std::string description) {
  return storeText(*this, kConstraints, solIdx, otherIdx, &EnumerableResult::description,
                   std::move(description));
}

bool QVResult::setOtherConstraintResultNumberOfCon(int solIdx, int otherIdx, int n) {
  // Old constraint entries are dropped together with their index, name and text, so all three have
  // to be stored anew.
  return resetList(otherAt(*this, kConstraints, solIdx, otherIdx), n);
}

bool QVResult::setOtherConstraintResultCon(int solIdx, int otherIdx, int conIdx,
                                           std::string value) {
  return store(otherEntryAt(*this, kConstraints, solIdx, otherIdx, conIdx), &OtherConResult::value,
               std::move(value));
}

bool QVResult::setOtherConstraintResultConIdx(int solIdx, int otherIdx, int conIdx, int idx) {
  return storeIdx(*this, kConstraints, solIdx, otherIdx, conIdx, idx);
}

bool QVResult::setOtherConstraintResultConName(int solIdx, int otherIdx, int conIdx,
                                               std::string name) {
  return store(otherEntryAt(*this, kConstraints, solIdx, otherIdx, conIdx), &OtherConResult::name,
               std::move(name));
}

bool QVResult::setOtherConstraintResultNumberOfEnumerations(int solIdx, int otherIdx, int n) {
  return resetList(enumerationsOf(otherAt(*this, kConstraints, solIdx, otherIdx)), n);
}

// ---- The solution as a whole ----

bool QVResult::setNumberOfOtherSolutionResults(int solIdx, int n) {
  // Makes the same steps as createOthers, with a fixed member in place of the kind's part.
  return createList(
      ensurePartOf(ensureSolutionAt(*this, solIdx), &OptimizationSolution::otherSolutionResults),
      n);
}

// No size of the instance is asked for here, since these results do not refer to variables,
// objectives or constraints.
bool QVResult::setOtherSolutionResultName(int solIdx, int otherIdx, std::string name) {
  return store(entryAt(solutionResultsOf(*this, solIdx), otherIdx), &OtherSolutionResult::name,
               std::move(name));
}

bool QVResult::setOtherSolutionResultCategory(int solIdx, int otherIdx, std::string category) {
  return store(entryAt(solutionResultsOf(*this, solIdx), otherIdx), &OtherSolutionResult::category,
               std::move(category));
}

bool QVResult::setOtherSolutionResultDescription(int solIdx, int otherIdx,
                                                 std::string description) {
  return store(entryAt(solutionResultsOf(*this, solIdx), otherIdx),
               &OtherSolutionResult::description, std::move(description));
}

bool QVResult::setOtherSolutionResultNumberOfItems(int solIdx, int otherIdx, int n) {
  // The result at otherIdx is created if its place is empty, but the list around it must exist.
  // createList refuses to resize items that are already there, unlike the resetList used for
  // variables, objectives and constraints.
  return createList(ensureEntryAt(solutionResultsOf(*this, solIdx), otherIdx), n);
}

bool QVResult::setOtherSolutionResultItem(int solIdx, int otherIdx, int itemIdx, std::string item) {
  // The inner entryAt finds the result and the outer one its item, so a gap at either level ends
  // in a refusal. The item is itself the string, which is why store gets no member.
  return store(entryAt(entryAt(solutionResultsOf(*this, solIdx), otherIdx), itemIdx),
               std::move(item));
}

// ---- Solver outputs ----

bool QVResult::setNumberOfSolverOutputs(int n) {
  // The list of outputs is created when needed, but not the optimization part that holds it: reach
  // just looks, so something else has to create that part first.
  return createList(ensurePartOf(reach(optimization), &OptimizationResult::otherSolverOutput), n);
}

bool QVResult::setSolverOutputName(int otherIdx, std::string name) {
  return store(entryAt(solverOutputsOf(*this), otherIdx), &SolverOutput::name, std::move(name));
}

bool QVResult::setSolverOutputCategory(int otherIdx, std::string category) {
  return store(entryAt(solverOutputsOf(*this), otherIdx), &SolverOutput::category,
               std::move(category));
}

bool QVResult::setSolverOutputDescription(int otherIdx, std::string description) {
  return store(entryAt(solverOutputsOf(*this), otherIdx), &SolverOutput::description,
               std::move(description));
}

bool QVResult::setSolverOutputNumberOfItems(int otherIdx, int n) {
  // Follows the same rule as the items of a solution result: the output may be created, and
  // existing items are not replaced.
  return createList(ensureEntryAt(solverOutputsOf(*this), otherIdx), n);
}

bool QVResult::setSolverOutputItem(int otherIdx, int itemIdx, std::string item) {
  return store(entryAt(entryAt(solverOutputsOf(*this), otherIdx), itemIdx), std::move(item));
}

}  // namespace qv
