#include "option/OptimizationOption.h"

#include "option/ListOperations.h"

namespace qv {
namespace {

template <class Part>
bool addOtherOption(Part& part, EntryOf<Part> option) {
  constexpr const OptionKind& kKind = Part::kKind;
  if (countOf(&option, 0) < 0) return refuseAloud(kKind.negativeElementCount);
  if (option.numberOfEnumerations < 0) {
    if constexpr (kKind.negativeEnumerationCount != nullptr) {
      return refuseAloud(kKind.negativeEnumerationCount);
    }
    option.enumeration.clear();
  }
  return addEntry(part, std::move(option));
}

template <class Part>
bool setOtherOptions(Part& part, int n, EntrySpan<Part> options) {
  if (!setNestedEntries(part, n, options, Part::kKind.negativeElementCount)) return false;
  for (auto& option : part.other) {
    if (option.numberOfEnumerations < 0) option.enumeration.clear();
  }
  return true;
}

/// Compares the named members, then the other options.
template <class Part>
bool equalParts(const Part& a, const Part& b, auto... members) {
  return equalMembers(a, b, members...) && equalLists(a, b, Part::kList.count, Part::kList.entries);
}

}  // namespace

bool VariableOption::addOther(OtherVariableOption option) {
  return addOtherOption(*this, std::move(option));
}

bool VariableOption::setOther(int n, std::span<const OtherVariableOption> options) {
  return setOtherOptions(*this, n, options);
}

bool VariableOption::IsEqual(const VariableOption& that) const {
  using T = VariableOption;
  return equalParts(*this, that, &T::initialVariableValues, &T::initialVariableValuesString,
                    &T::initialBasisStatus, &T::integerVariableBranchingWeights,
                    &T::sosVariableBranchingWeights);
}

bool VariableOption::setRandom(double density, bool conformant) {
  fillParts(density, conformant, initialVariableValues);
  return true;
}

bool ObjectiveOption::addOther(OtherObjectiveOption option) {
  return addOtherOption(*this, std::move(option));
}

bool ObjectiveOption::setOther(int n, std::span<const OtherObjectiveOption> options) {
  return setOtherOptions(*this, n, options);
}

bool ObjectiveOption::IsEqual(const ObjectiveOption& that) const {
  using T = ObjectiveOption;
  return equalParts(*this, that, &T::initialObjectiveValues, &T::initialObjectiveBounds,
                    &T::initialBasisStatus);
}

bool ObjectiveOption::setRandom(double density, bool conformant) {
  fillParts(density, conformant, initialObjectiveValues);
  return true;
}

bool ConstraintOption::addOther(OtherConstraintOption option) {
  return addOtherOption(*this, std::move(option));
}

bool ConstraintOption::setOther(int n, std::span<const OtherConstraintOption> options) {
  return setOtherOptions(*this, n, options);
}

bool ConstraintOption::IsEqual(const ConstraintOption& that) const {
  using T = ConstraintOption;
  return equalParts(*this, that, &T::initialConstraintValues, &T::initialDualValues,
                    &T::initialBasisStatus);
}

bool ConstraintOption::setRandom(double density, bool conformant) {
  fillParts(density, conformant, initialConstraintValues);
  return true;
}

bool OptimizationOption::IsEqual(const OptimizationOption& that) const {
  using T = OptimizationOption;
  const auto match = [](int a, int b) { return a == b || a == 0 || b == 0; };
  return match(numberOfVariables, that.numberOfVariables) &&
         match(numberOfObjectives, that.numberOfObjectives) &&
         match(numberOfConstraints, that.numberOfConstraints) &&
         equalMembers(*this, that, &T::variables, &T::objectives, &T::constraints,
                      &T::solverOptions);
}

bool OptimizationOption::setRandom(double density, bool conformant) {
  for (int* number : {&numberOfVariables, &numberOfObjectives, &numberOfConstraints}) {
    if (drawWithDensity(density) && !conformant) *number = 1 + static_cast<int>(9 * QVRand());
  }
  fillParts(density, conformant, variables, objectives, constraints, solverOptions);
  return true;
}

}  // namespace qv
