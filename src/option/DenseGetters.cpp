// The getters that spread the lists of the optimization part over dense arrays, and those of the
// basis.

#include "option/OptimizationParts.h"

namespace qv {
namespace {

// The last argument completes the message: with "present" it reads "must be present to use dense
// methods".
void requireCount(const OptionKind& kind, int n, const char* state) {
  // Zero is allowed and gives an empty array, in which any entry of the list is then out of range.
  if (n < 0)
    throw ErrorClass('"' + std::string(kind.countName) + "\" must be " + state +
                     " to use dense methods");
}

template <class T>
T& slotOf(std::vector<T>& dense, const OptionKind& kind, int idx) {
  // An index is first turned into an array position, since the two need not be the same number.
  // The test keeps an entry beyond the requested length from being written outside the array.
  if (!hasIndex(dense, kind.positionOf(idx))) throw ErrorClass(kind.outOfRange);
  return dense[kind.positionOf(idx)];
}

/// Makes `dense` n times `unset`, then enters one field of each entry of the list.
template <class Part, class List, class T>
std::optional<std::span<const T>> spread(const QVOption& option, std::optional<List> Part::*member,
                                         T EntryOf<List>::*field, int n, std::vector<T>& dense,
                                         const T& unset) {
  // The count is tested before the list is looked up, so a negative n throws even when there is no
  // list.
  requireCount(Part::kKind, n, "present");
  const List* list = findList(option, member);
  // An absent list gives nullopt and leaves the array of an earlier call untouched.
  if (!list) return std::nullopt;
  // Clears what an earlier call left in the array. The storage may move, so a span returned before
  // by the same getter must not be used any more.
  dense.assign(n, unset);
  // With n = 4 and the values 2.5 at position 1 and 7 at position 3, the array becomes unset, 2.5,
  // unset, 7. If two entries share an index, the later one wins.
  for (const auto& entry : entriesOf(list)) slotOf(dense, Part::kKind, entry.idx) = entry.*field;
  return dense;
}

const OptimizationOption& optimizationOf(const QVOption& option) {
  if (!option.optimization) throw ErrorClass("<optimization> element was never set");
  return *option.optimization;
}

// The part and the basis inside it can each be missing, and each case has its own message. Callers
// get an exception here, where spread would return nullopt.
template <class Part>
const BasisStatus& basisOf(const std::optional<Part>& part) {
  if (!part)
    throw ErrorClass("<optimization> <" + std::string(Part::kKind.partName) +
                     "> element was never set");
  if (!part->initialBasisStatus) throw ErrorClass("initial basis was never set");
  return *part->initialBasisStatus;
}

const BasisStatus& basisOf(const QVOption& option, int object, const char* routine) {
  // The lambda returns a pointer because its deduced return type would turn a reference into a
  // copy, and the result would then refer to a temporary that is gone.
  return *visitPart(optimizationOf(option), object, routine,
                    [](const auto& part) { return &basisOf(part); });
}

// The three callers share initBasisStatusDense, so the span from one call holds only until the
// next call, whichever part that one asks about.
template <class Part>
std::span<const int> spreadBasis(QVOption& option, int n) {
  requireCount(Part::kKind, n, "set");
  const BasisStatus& basis = basisOf(optimizationOf(option).*kPartMember<Part>);
  std::vector<int>& dense = option.initBasisStatusDense;
  dense.assign(n, BasisStatusCode::unknown);
  // The loop ends before unknown, the value that the array already holds. An index that stands in
  // two lists ends up with the higher code, which is written last.
  for (int code = BasisStatusCode::basic; code < BasisStatusCode::unknown; ++code) {
    // The table of lists is read at the code minus one, so code 2 takes the list at position 1. A
    // status without a list is passed over.
    if (const auto& list = basis.*kBasisStatusLists[code - 1]) {
      for (const int idx : declaredEntries(list->numberOfEl, list->el))
        slotOf(dense, Part::kKind, idx) = code;
    }
  }
  return dense;
}

}  // namespace

// Takes the length from getNumberOfVariables; a negative one makes spread throw.
std::optional<ValueSpan> QVOption::getInitVarValuesDense() {
  return getInitVarValuesDense(getNumberOfVariables());
}

std::optional<ValueSpan> QVOption::getInitVarValuesDense(int n) {
  // Variables without an entry hold QVNaN(), so a stored 0 can be told from a missing value.
  return spread(*this, &VariableOption::initialVariableValues, &InitVarValue::value, n,
                initVarValuesDense, QVNaN());
}

std::optional<TextSpan> QVOption::getInitVarValuesStringDense() {
  return getInitVarValuesStringDense(getNumberOfVariables());
}

std::optional<TextSpan> QVOption::getInitVarValuesStringDense(int n) {
  // A variable without an entry gets an empty text and so looks the same as one whose stored value
  // is empty.
  return spread(*this, &VariableOption::initialVariableValuesString, &InitVarValueString::value, n,
                initVarValuesStringDense, std::string());
}

std::optional<ValueSpan> QVOption::getIntegerVariableBranchingWeightsDense() {
  return getIntegerVariableBranchingWeightsDense(getNumberOfVariables());
}

std::optional<ValueSpan> QVOption::getIntegerVariableBranchingWeightsDense(int n) {
  // The weights of special ordered sets are kept in another list and do not show up here.
  return spread(*this, &VariableOption::integerVariableBranchingWeights, &BranchingWeight::value, n,
                integerVariableBranchingWeightsDense, QVNaN());
}

std::optional<ValueSpan> QVOption::getInitObjValuesDense() {
  return getInitObjValuesDense(getNumberOfObjectives());
}

std::optional<ValueSpan> QVOption::getInitObjValuesDense(int n) {
  return spread(*this, &ObjectiveOption::initialObjectiveValues, &InitObjValue::value, n,
                initObjValuesDense, QVNaN());
}

std::optional<ValueSpan> QVOption::getInitObjLowerBoundsDense() {
  return getInitObjLowerBoundsDense(getNumberOfObjectives());
}

std::optional<ValueSpan> QVOption::getInitObjLowerBoundsDense(int n) {
  // Both bounds come from one list but go to separate arrays, so the spans for lower and upper
  // bounds can be held together.
  return spread(*this, &ObjectiveOption::initialObjectiveBounds, &InitObjBound::lbValue, n,
                initObjLowerBoundsDense, QVNaN());
}

std::optional<ValueSpan> QVOption::getInitObjUpperBoundsDense() {
  return getInitObjUpperBoundsDense(getNumberOfObjectives());
}

std::optional<ValueSpan> QVOption::getInitObjUpperBoundsDense(int n) {
  return spread(*this, &ObjectiveOption::initialObjectiveBounds, &InitObjBound::ubValue, n,
                initObjUpperBoundsDense, QVNaN());
}

std::optional<ValueSpan> QVOption::getInitConValuesDense() {
  return getInitConValuesDense(getNumberOfConstraints());
}

std::optional<ValueSpan> QVOption::getInitConValuesDense(int n) {
  return spread(*this, &ConstraintOption::initialConstraintValues, &InitConValue::value, n,
                initConValuesDense, QVNaN());
}

std::optional<ValueSpan> QVOption::getInitDualVarLowerBoundsDense() {
  return getInitDualVarLowerBoundsDense(getNumberOfConstraints());
}

std::optional<ValueSpan> QVOption::getInitDualVarLowerBoundsDense(int n) {
  // Constraints without an entry get 0 instead of QVNaN(). This matches setInitDualVarValuesDense,
  // which stores no entry where both bounds are 0.
  return spread(*this, &ConstraintOption::initialDualValues, &InitDualVarValue::lbDualValue, n,
                initDualVarLowerBoundsDense, 0.0);
}

std::optional<ValueSpan> QVOption::getInitDualVarUpperBoundsDense() {
  return getInitDualVarUpperBoundsDense(getNumberOfConstraints());
}

std::optional<ValueSpan> QVOption::getInitDualVarUpperBoundsDense(int n) {
  return spread(*this, &ConstraintOption::initialDualValues, &InitDualVarValue::ubDualValue, n,
                initDualVarUpperBoundsDense, 0.0);
}

// ---- The basis

std::span<const int> QVOption::getVariableInitialBasisStatusDense(int n) {
  return spreadBasis<VariableOption>(*this, n);
}

std::span<const int> QVOption::getSlackVariableInitialBasisStatusDense(int n) {
  // There is one slack variable for a constraint, so n counts constraints and the basis is that of
  // ConstraintOption.
  return spreadBasis<ConstraintOption>(*this, n);
}

std::span<const int> QVOption::getObjectiveInitialBasisStatusDense(int n) {
  return spreadBasis<ObjectiveOption>(*this, n);
}

// Throws when the optimization element, the part or its basis is missing, instead of answering 0.
int QVOption::getNumberOfInitialBasisElements(int object, int status) const {
  return basisOf(*this, object, "getNumberOfInitialBasisElements").getNumberOfEl(status);
}

// Copies into storage of the caller, whereas the dense getters return a view of a member. A
// missing basis throws here as well.
bool QVOption::getInitialBasisElements(int object, int status, std::span<int> destination) const {
  return basisOf(*this, object, "getInitialBasisElements").getIntVector(status, destination);
}

}  // namespace qv
