/*
 * Checks, stores and compares a basis given as one status word for each variable. addVar tests the
 * index and then the word before it appends, while setVar hands a whole array to the shared list
 * code.
 */
#include "option/InitialBasisStatus.h"

#include "common/Vocabulary.h"
#include "option/ListOperations.h"

namespace qv {
namespace {

constexpr auto kAcceptedStates = vocabulary("atLower", "basic", "unknown", "atUpper", "superbasic");

}  // namespace

bool InitBasStatus::IsEqual(const InitBasStatus& that) const {
  // Index 3 and index 7 are equal when both are "unknown", but not when both are "basic".
  return value == that.value && (idx == that.idx || value == "unknown" || value.empty());
}

bool InitialBasisStatus::addVar(int idx, std::string value) {
  if (!kVariableOptions.accepts(idx)) return refuseAloud(kVariableOptions.wrongSign);
  if (!isOneOf(kAcceptedStates, value)) return refuseAloud("Illegal basis status " + value);
  return addEntry(*this, {idx, std::move(value)});
}

bool InitialBasisStatus::setVar(int n, std::span<const InitBasStatus> entries) {
  return setEntries(*this, n, entries);
}

bool InitialBasisStatus::IsEqual(const InitialBasisStatus& that) const {
  return equalLists(*this, that, kList.count, kList.entries);
}

}  // namespace qv
