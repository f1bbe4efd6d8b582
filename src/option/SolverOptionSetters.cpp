// The setters of solver options and of the other options of variables, objectives and constraints.

#include "option/OptimizationParts.h"

namespace qv {
namespace {

/// Stores the six texts that every such option has.
void describe(auto& option, auto... texts) {
  std::tie(option.name, option.value, option.solver, option.category, option.type,
           option.description) = std::forward_as_tuple(std::move(texts)...);
}

template <class Part>
bool makeOtherOptions(QVOption& document, int n) {
  if (!document.optimization) return false;
  Part& part = ensurePart<Part>(document);
  if (n < 0) return false;
  resetEntries(part, n);
  return true;
}

/// Null when there is no option i.
template <class Part>
EntryOf<Part>* optionAt(QVOption& document, int i) {
  return entryAt(entriesOf(findPart<Part>(document)), i);
}

template <class Part>
bool setAttributes(QVOption& document, int i, int numberOfElements, int numberOfEnumerations,
                   auto... texts) {
  auto* option = optionAt<Part>(document, i);
  if (!option) return false;
  describe(*option, std::move(texts)...);
  resetEntries(*option, numberOfElements);
  resetEntries(option->numberOfEnumerations, option->enumeration, numberOfEnumerations);
  return true;
}

template <class Part>
bool setElement(QVOption& document, int i, int j, EntryOf<EntryOf<Part>> element) {
  auto* slot = entryAt(entriesOf(optionAt<Part>(document, i)), j);
  if (!slot || !Part::kKind.accepts(element.idx)) return false;
  *slot = std::move(element);
  return true;
}

}  // namespace

// ---- Other options, built in place

bool QVOption::setNumberOfOtherVariableOptions(int n) {
  return makeOtherOptions<VariableOption>(*this, n);
}

bool QVOption::setNumberOfOtherObjectiveOptions(int n) {
  return makeOtherOptions<ObjectiveOption>(*this, n);
}

bool QVOption::setNumberOfOtherConstraintOptions(int n) {
  return makeOtherOptions<ConstraintOption>(*this, n);
}

bool QVOption::setOtherVariableOptionAttributes(int i, int numberOfVar, int numberOfEnumerations,
                                                std::string name, std::string value,
                                                std::string solver, std::string category,
                                                std::string type, std::string description) {
  return setAttributes<VariableOption>(*this, i, numberOfVar, numberOfEnumerations, std::move(name),
                                       std::move(value), std::move(solver), std::move(category),
                                       std::move(type), std::move(description));
}

bool QVOption::setOtherObjectiveOptionAttributes(int i, int numberOfObj, int numberOfEnumerations,
                                                 std::string name, std::string value,
                                                 std::string solver, std::string category,
                                                 std::string type, std::string description) {
  return setAttributes<ObjectiveOption>(
      *this, i, numberOfObj, numberOfEnumerations, std::move(name), std::move(value),
      std::move(solver), std::move(category), std::move(type), std::move(description));
}

bool QVOption::setOtherConstraintOptionAttributes(int i, int numberOfCon, int numberOfEnumerations,
                                                  std::string name, std::string value,
                                                  std::string solver, std::string category,
                                                  std::string type, std::string description) {
  return setAttributes<ConstraintOption>(
      *this, i, numberOfCon, numberOfEnumerations, std::move(name), std::move(value),
      std::move(solver), std::move(category), std::move(type), std::move(description));
}

bool QVOption::setOtherVariableOptionVar(int i, int j, int idx, std::string name, std::string value,
                                         std::string lbValue, std::string ubValue) {
  return setElement<VariableOption>(
      *this, i, j,
      {idx, std::move(name), std::move(value), std::move(lbValue), std::move(ubValue)});
}

bool QVOption::setOtherObjectiveOptionObj(int i, int j, int idx, std::string name,
                                          std::string value, std::string lbValue,
                                          std::string ubValue) {
  return setElement<ObjectiveOption>(
      *this, i, j,
      {idx, std::move(name), std::move(value), std::move(lbValue), std::move(ubValue)});
}

bool QVOption::setOtherConstraintOptionCon(int i, int j, int idx, std::string name,
                                           std::string value, std::string lbValue,
                                           std::string ubValue) {
  return setElement<ConstraintOption>(
      *this, i, j,
      {idx, std::move(name), std::move(value), std::move(lbValue), std::move(ubValue)});
}

bool QVOption::setOtherOptionEnumeration(int object, int i, int j, int numberOfEl,
                                         std::string value, std::string description,
                                         IndexSpan idx) {
  if (!optimization || numberOfEl < 0) return false;
  const IndexSpan indexes = declaredEntries(numberOfEl, idx);
  const auto findEnumeration =
      [&]<class Part>(std::optional<Part>& part) -> OtherOptionEnumeration* {
    auto* option = entryAt(entriesOf(reach(part)), i);
    if (!option || !acceptsAll(Part::kKind, indexes)) return nullptr;
    return entryAt(declaredEntries(option->numberOfEnumerations, option->enumeration), j);
  };
  auto* enumeration =
      visitPart(*optimization, object, "setOtherOptionEnumeration", findEnumeration);
  return enumeration && sizeOf(indexes) == numberOfEl &&
         enumeration->setOtherOptionEnumeration(std::move(value), std::move(description), indexes);
}

// ---- Other options, given whole

bool QVOption::setAnOtherVariableOption(OtherVariableOption option) {
  return ensurePart<VariableOption>(*this).addOther(std::move(option));
}

bool QVOption::setAnOtherObjectiveOption(OtherObjectiveOption option) {
  return ensurePart<ObjectiveOption>(*this).addOther(std::move(option));
}

bool QVOption::setAnOtherConstraintOption(OtherConstraintOption option) {
  return ensurePart<ConstraintOption>(*this).addOther(std::move(option));
}

bool QVOption::setOtherVariableOptions(int n, std::span<const OtherVariableOption> other) {
  return replaceList(ensurePart<VariableOption>(*this), &VariableOption::setOther, n, other);
}

bool QVOption::setOtherObjectiveOptions(int n, std::span<const OtherObjectiveOption> other) {
  return replaceList(ensurePart<ObjectiveOption>(*this), &ObjectiveOption::setOther, n, other);
}

bool QVOption::setOtherConstraintOptions(int n, std::span<const OtherConstraintOption> other) {
  return replaceList(ensurePart<ConstraintOption>(*this), &ConstraintOption::setOther, n, other);
}

// ---- Solver options

bool QVOption::setNumberOfSolverOptions(int n) {
  if (!optimization || optimization->solverOptions || n < 0) return false;
  resetEntries(optimization->solverOptions.emplace(), n);
  return true;
}

bool QVOption::setSolverOptionContent(int i, int numberOfItems, std::string name, std::string value,
                                      std::string solver, std::string category, std::string type,
                                      std::string description, TextSpan item) {
  SolverOption* option = optionAt<SolverOptions>(*this, i);
  if (!option || numberOfItems > sizeOf(item)) return false;
  describe(*option, std::move(name), std::move(value), std::move(solver), std::move(category),
           std::move(type), std::move(description));
  replaceEntries(option->numberOfItems, option->item, declaredEntries(numberOfItems, item));
  option->numberOfItems = numberOfItems;  // Even a negative one.
  return true;
}

bool QVOption::setAnotherSolverOption(std::string name, std::string value, std::string solver,
                                      std::string category, std::string type,
                                      std::string description) {
  return ensurePart<SolverOptions>(*this).addSolverOption(std::move(name), std::move(value),
                                                          std::move(solver), std::move(category),
                                                          std::move(type), std::move(description));
}

bool QVOption::setSolverOptions(int n, std::span<const SolverOption> solverOption) {
  return replaceList(ensurePart<SolverOptions>(*this), &SolverOptions::setSolverOptions, n,
                     solverOption);
}

}  // namespace qv
