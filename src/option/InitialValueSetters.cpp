// The setters of initial values, bounds, branching weights and the basis.

#include "option/OptimizationParts.h"

namespace qv {
namespace {

/// The list as a new one; null when it exists already.
template <class Part, class List>
List* newList(QVOption& option, std::optional<List> Part::*member) {
  std::optional<List>& list = ensurePart<Part>(option).*member;
  // Callers take null as a refusal, so their arrays neither overwrite nor extend values that were
  // set before.
  return list ? nullptr : &list.emplace();
}

// Unlike newList, this hands out an existing list with its entries, which the appending setters
// need.
template <class Part, class List>
List& ensureList(QVOption& option, std::optional<List> Part::*member) {
  return ensure(ensurePart<Part>(option).*member);
}

// Accepts any number of values, so it fits setDense with one array as well as with two.
constexpr auto kKeepAll = [](const auto&...) { return true; };

/// Replaces a list by one entry for each position of the arrays whose values are to be kept.
template <class Part, class List>
bool setDense(QVOption& option, std::optional<List> Part::*member, auto keep, auto first,
              auto... more) {
  // The old list is discarded before the lengths are compared, so arrays of different lengths
  // leave an empty list along with the result false.
  List& list = (ensurePart<Part>(option).*member).emplace();
  // With a single array there is nothing to compare: the fold over an empty pack is false, and the
  // call goes on.
  if (((more.size() != first.size()) || ...)) return false;
  (list.*List::kList.entries).reserve(first.size());
  for (int k = 0; k < sizeOf(first); ++k) {
    // A skipped position leaves no entry, but later ones keep their own index: the texts "", "a",
    // "" give a single entry, for position 1.
    if (!keep(first[k], more[k]...)) continue;
    // indexAt turns the array position into an index of the kind. The braces rely on the entry
    // types declaring index, name and then the values in the order in which the arrays are passed.
    addEntry(list, {Part::kKind.indexAt(k), {}, first[k], more[k]...});
  }
  return true;
}

/// The basis to put the indexes in; null when they are refused.
BasisStatus* basisFor(QVOption& option, int object, IndexSpan idx, const char* routine) {
  // The basis setters do not create the optimization element, so something else has to have set it
  // before.
  if (!option.optimization) return nullptr;
  // The part is deduced from the optional that is visited, which gives the index test the kind
  // that belongs to the object.
  return visitPart(*option.optimization, object, routine,
                   [&]<class Part>(std::optional<Part>& part) {
                     // Part and basis are created before the indexes are tested, so a refused call
                     // can leave a new basis behind.
                     BasisStatus& basis = ensure(ensure(part).initialBasisStatus);
                     return acceptsAll(Part::kKind, idx) ? &basis : nullptr;
                   });
}

}  // namespace

bool QVOption::setNumberOfVariables(int n) {
  // Creates the optimization element when it is missing, and so prepares for the basis setters,
  // which need it. The number is stored as given.
  ensure(optimization).numberOfVariables = n;
  return true;
}

bool QVOption::setNumberOfObjectives(int n) {
  ensure(optimization).numberOfObjectives = n;
  return true;
}

bool QVOption::setNumberOfConstraints(int n) {
  ensure(optimization).numberOfConstraints = n;
  return true;
}

// ---- From one array for each field

bool QVOption::setInitVarValues(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  // A second call returns false because the list exists by then. The dense and sparse setters are
  // the ones that replace a list.
  auto* list = newList(*this, &VariableOption::initialVariableValues);
  return list && list->setVar(n, idx, value, name);
}

bool QVOption::setInitVarValuesString(int n, IndexSpan idx, TextSpan value, TextSpan name) {
  auto* list = newList(*this, &VariableOption::initialVariableValuesString);
  return list && list->setVar(n, idx, value, name);
}

bool QVOption::setIntegerVariableBranchingWeights(int n, IndexSpan idx, ValueSpan value,
                                                  TextSpan name) {
  auto* list = newList(*this, &VariableOption::integerVariableBranchingWeights);
  return list && list->setVar(n, idx, value, name);
}

bool QVOption::setInitObjValues(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  auto* list = newList(*this, &ObjectiveOption::initialObjectiveValues);
  return list && list->setObj(n, idx, value, name);
}

bool QVOption::setInitObjBounds(int n, IndexSpan idx, ValueSpan lbValue, ValueSpan ubValue,
                                TextSpan name) {
  auto* list = newList(*this, &ObjectiveOption::initialObjectiveBounds);
  // Both bounds have the same type, so swapped arguments would compile; the lower bound comes
  // first, as in the other setters of bounds.
  return list && list->setObj(n, idx, lbValue, ubValue, name);
}

bool QVOption::setInitConValues(int n, IndexSpan idx, ValueSpan value, TextSpan name) {
  auto* list = newList(*this, &ConstraintOption::initialConstraintValues);
  return list && list->setCon(n, idx, value, name);
}

bool QVOption::setInitDualValues(int n, IndexSpan idx, ValueSpan lbDualValue, ValueSpan ubDualValue,
                                 TextSpan name) {
  auto* list = newList(*this, &ConstraintOption::initialDualValues);
  return list && list->setCon(n, idx, lbDualValue, ubDualValue, name);
}

// ---- Appending

bool QVOption::setAnotherInitVarValue(int idx, double value) {
  // The first call creates the list and later ones extend it. Once created it stays, even if
  // addVar refuses the index, and setInitVarValues then finds it taken.
  return ensureList(*this, &VariableOption::initialVariableValues).addVar(idx, value);
}

bool QVOption::setAnotherInitVarValueString(int idx, std::string value) {
  // The text is a parameter passed by value, so it can be moved on without another copy.
  return ensureList(*this, &VariableOption::initialVariableValuesString)
      .addVar(idx, std::move(value));
}

bool QVOption::setAnotherIntegerVariableBranchingWeight(int idx, double value) {
  return ensureList(*this, &VariableOption::integerVariableBranchingWeights).addVar(idx, value);
}

bool QVOption::setAnotherSOSVariableBranchingWeight(int sosIdx, int numberOfVar, double groupWeight,
                                                    IndexSpan idx, ValueSpan value, TextSpan name) {
  // One call adds one whole set, with the arrays describing its variables. addSOS refuses a
  // negative index or number of variables.
  return ensureList(*this, &VariableOption::sosVariableBranchingWeights)
      .addSOS(sosIdx, numberOfVar, groupWeight, idx, value, name);
}

bool QVOption::setAnotherInitObjValue(int idx, double value) {
  return ensureList(*this, &ObjectiveOption::initialObjectiveValues).addObj(idx, value);
}

bool QVOption::setAnotherInitObjBound(int idx, double lbValue, double ubValue) {
  return ensureList(*this, &ObjectiveOption::initialObjectiveBounds).addObj(idx, lbValue, ubValue);
}

bool QVOption::setAnotherInitConValue(int idx, double value) {
  return ensureList(*this, &ConstraintOption::initialConstraintValues).addCon(idx, value);
}

bool QVOption::setAnotherInitDualVarValue(int idx, double lbDualValue, double ubDualValue) {
  return ensureList(*this, &ConstraintOption::initialDualValues)
      .addCon(idx, lbDualValue, ubDualValue);
}

// ---- From dense arrays

bool QVOption::setInitVarValuesDense(ValueSpan value) {
  // Every position becomes an entry, zeros included, so the stored list replaces any earlier one
  // and covers the whole array.
  return setDense(*this, &VariableOption::initialVariableValues, kKeepAll, value);
}

bool QVOption::setInitVarValuesStringDense(TextSpan value) {
  // An empty text stands for no value. getInitVarValuesStringDense gives an empty text back for
  // such a variable, so leaving the entry out loses nothing there.
  const auto isGiven = [](const std::string& text) { return !text.empty(); };
  return setDense(*this, &VariableOption::initialVariableValuesString, isGiven, value);
}

bool QVOption::setIntegerVariableBranchingWeightsDense(ValueSpan value) {
  return setDense(*this, &VariableOption::integerVariableBranchingWeights, kKeepAll, value);
}

bool QVOption::setInitObjValuesDense(ValueSpan value) {
  return setDense(*this, &ObjectiveOption::initialObjectiveValues, kKeepAll, value);
}

bool QVOption::setInitObjBoundsDense(ValueSpan lbValue, ValueSpan ubValue) {
  // The two arrays have to be equally long; otherwise no bound is entered.
  return setDense(*this, &ObjectiveOption::initialObjectiveBounds, kKeepAll, lbValue, ubValue);
}

bool QVOption::setInitConValuesDense(ValueSpan value) {
  return setDense(*this, &ConstraintOption::initialConstraintValues, kKeepAll, value);
}

bool QVOption::setInitDualVarValuesDense(ValueSpan lbDualValue, ValueSpan ubDualValue) {
  // A constraint is left out only when both bounds are 0: the pair 0 and 5 is kept, the pair 0 and
  // 0 is not. The dense getters fill gaps with 0, so the omitted pair reads back the same.
  const auto isGiven = [](double lower, double upper) { return lower != 0 || upper != 0; };
  return setDense(*this, &ConstraintOption::initialDualValues, isGiven, lbDualValue, ubDualValue);
}

// ---- From entries

bool QVOption::setInitVarValuesSparse(int n, std::span<const InitVarValue> var) {
  // Uses ensureList and not newList, so the call also works when the list exists already. The
  // method pointer tells replaceList which setter to fill it with.
  return replaceList(ensureList(*this, &VariableOption::initialVariableValues),
                     &InitVariableValues::setVar, n, var);
}

bool QVOption::setInitVarValuesStringSparse(int n, std::span<const InitVarValueString> var) {
  return replaceList(ensureList(*this, &VariableOption::initialVariableValuesString),
                     &InitVariableValuesString::setVar, n, var);
}

bool QVOption::setIntegerVariableBranchingWeightsSparse(int n,
                                                        std::span<const BranchingWeight> var) {
  // This struct has two overloads of setVar; the parameter type in replaceList has to select the
  // one that takes entries.
  return replaceList(ensureList(*this, &VariableOption::integerVariableBranchingWeights),
                     &IntegerVariableBranchingWeights::setVar, n, var);
}

bool QVOption::setSOSVariableBranchingWeights(int n, std::span<const SOSWeights> sos) {
  // The entries here are whole sets with lists of their own, which setSOS handles as nested
  // entries.
  return replaceList(ensureList(*this, &VariableOption::sosVariableBranchingWeights),
                     &SOSVariableBranchingWeights::setSOS, n, sos);
}

bool QVOption::setInitObjValuesSparse(int n, std::span<const InitObjValue> obj) {
  return replaceList(ensureList(*this, &ObjectiveOption::initialObjectiveValues),
                     &InitObjectiveValues::setObj, n, obj);
}

bool QVOption::setInitObjBoundsSparse(int n, std::span<const InitObjBound> obj) {
  return replaceList(ensureList(*this, &ObjectiveOption::initialObjectiveBounds),
                     &InitObjectiveBounds::setObj, n, obj);
}

bool QVOption::setInitConValuesSparse(int n, std::span<const InitConValue> con) {
  return replaceList(ensureList(*this, &ConstraintOption::initialConstraintValues),
                     &InitConstraintValues::setCon, n, con);
}

bool QVOption::setInitDualVarValuesSparse(int n, std::span<const InitDualVarValue> con) {
  // Pairs of zeros are not filtered out here, in contrast to setInitDualVarValuesDense.
  return replaceList(ensureList(*this, &ConstraintOption::initialDualValues),
                     &InitDualVariableValues::setCon, n, con);
}

// ---- The basis

bool QVOption::setInitBasisStatus(int object, int status, IndexSpan idx) {
  // The object selects the part and the status the list inside its basis. Null means that the
  // optimization element is missing or an index was refused, and then no index is stored.
  BasisStatus* basis = basisFor(*this, object, idx, "setInitBasisStatus");
  return basis && basis->setIntVector(status, idx);
}

bool QVOption::setAnotherInitBasisStatus(int object, int idx, int status) {
  // The single index is viewed as a span of length one, so it passes the same test as an array.
  // Index and status are both int and come in the opposite order from setInitBasisStatus, so a
  // mix-up would compile.
  BasisStatus* basis = basisFor(*this, object, {&idx, 1}, "setAnotherInitBasisStatus");
  return basis && basis->addIdx(status, idx);
}

}  // namespace qv
