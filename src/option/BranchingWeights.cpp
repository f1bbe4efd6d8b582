/*
 * Builds, compares and randomly fills the weights used for branching on integer variables and on
 * special ordered sets. The methods are thin: they hand the counts, arrays and entries to the
 * shared list templates. A new set is filled on its own and appended once complete, so a refused
 * one leaves the list of sets as it was.
 */
#include "option/BranchingWeights.h"

#include "option/ListOperations.h"

namespace qv {
namespace {

constexpr std::string_view kNegativeSetSize =
    "the number of variables in the SOS cannot be negative.";

}  // namespace

bool BranchingWeight::IsEqual(const BranchingWeight& that) const {
  using T = BranchingWeight;
  // A field takes part in the comparison only if its pointer is listed here, so a new member has
  // to be added by hand.
  return equalMembers(*this, that, &T::idx, &T::name, &T::value);
}

bool BranchingWeight::setRandom(double density, bool /*conformant*/) {
  idx = drawIndex(kVariableOptions);
  fillTexts(density, name);
  if (drawWithDensity(density)) value = QVRand();
  return true;
}

bool IntegerVariableBranchingWeights::addVar(int idx, double value) {
  // The braces fill BranchingWeight in declaration order, with an empty name; reordering idx, name
  // and value there would break this line.
  return addIndexedEntry(*this, kVariableOptions, {idx, {}, value});
}

bool IntegerVariableBranchingWeights::setVar(int n, std::span<const BranchingWeight> entries) {
  return setEntries(*this, n, entries);
}

bool IntegerVariableBranchingWeights::setVar(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  // The arrays go on as index, name, value, which is the member order of BranchingWeight and not
  // the order of the parameters.
  return setEntriesFromArrays(*this, n, idx, name, value);
}

bool SOSWeights::addVar(int idx, double value) {
  return addIndexedEntry(*this, kVariableOptions, {idx, {}, value});
}

bool SOSWeights::setVar(int n, std::span<const BranchingWeight> entries) {
  return setEntries(*this, n, entries);
}

bool SOSWeights::IsEqual(const SOSWeights& that) const {
  return equalMembers(*this, that, &SOSWeights::sosIdx, &SOSWeights::groupWeight) &&
         equalLists(*this, that, kList.count, kList.entries);
}

bool SOSWeights::setRandom(double density, bool conformant) {
  sosIdx = drawCount();
  numberOfVar = drawCount();
  if (drawWithDensity(density)) groupWeight = QVRand();
  // The entries start from fresh defaults because their own setRandom may leave a value undrawn.
  // Their number comes from drawEntryCount, not straight from numberOfVar.
  var.assign(drawEntryCount(numberOfVar, conformant), {});
  for (BranchingWeight& weight : var) weight.setRandom(density, conformant);
  return true;
}

bool SOSVariableBranchingWeights::addSOS(int sosIdx, int numberOfVar, double groupWeight,
                                         IndexSpan idx, ValueSpan value, TextSpan name) {
  if (sosIdx < 0) return refuseAloud("the index of the SOS cannot be negative.");
  if (numberOfVar < 0) return refuseAloud(kNegativeSetSize);
  SOSWeights set;
  set.sosIdx = sosIdx;
  set.groupWeight = groupWeight;
  return setEntriesFromArrays(set, numberOfVar, idx, name, value) &&
         addEntry(*this, std::move(set));
}

bool SOSVariableBranchingWeights::setSOS(int n, std::span<const SOSWeights> sets) {
  return setNestedEntries(*this, n, sets, kNegativeSetSize);
}

}  // namespace qv
