// The counts and lists of the optimization part, and the selection of the options of one solver.

#include "option/OptimizationParts.h"

namespace qv {
namespace {

template <class Part>
const Part& required(const Part* part, const std::string& name) {
  if (!part) throw ErrorClass('<' + name + "> object must be defined before getting the data");
  return *part;
}

template <class Part>
const Part& requiredPart(const QVOption& option, const char* name = Part::kKind.partName) {
  return required(reach(required(reach(option.optimization), "optimization"), kPartMember<Part>),
                  name);
}

template <class Part, class List>
EntrySpan<List> requiredEntries(const QVOption& option, std::optional<List> Part::*list,
                                const char* name) {
  return entriesOf(&required(reach(requiredPart<Part>(option), list), name));
}

template <class Option>
std::vector<const Option*> forSolver(std::span<const Option> options, std::string_view solver,
                                     bool includeUnassigned = false) {
  std::vector<const Option*> selected;
  for (const Option& option : options) {
    if (option.solver == solver || (includeUnassigned && option.solver.empty()))
      selected.push_back(&option);
  }
  return selected;
}

}  // namespace

// ---- Counts

int QVOption::getNumberOfVariables() const {
  return valueOr(reach(optimization, &OptimizationOption::numberOfVariables), -1);
}

int QVOption::getNumberOfObjectives() const {
  return valueOr(reach(optimization, &OptimizationOption::numberOfObjectives), -1);
}

int QVOption::getNumberOfConstraints() const {
  return valueOr(reach(optimization, &OptimizationOption::numberOfConstraints), -1);
}

int QVOption::getNumberOfInitVarValues() const {
  return countOf(findList(*this, &VariableOption::initialVariableValues), -1);
}

int QVOption::getNumberOfInitVarValuesString() const {
  return countOf(findList(*this, &VariableOption::initialVariableValuesString), -1);
}

int QVOption::getNumberOfIntegerVariableBranchingWeights() const {
  return countOf(findList(*this, &VariableOption::integerVariableBranchingWeights), -1);
}

int QVOption::getNumberOfSOS() const {
  return countOf(findList(*this, &VariableOption::sosVariableBranchingWeights), -1);
}

int QVOption::getNumberOfSOSVarBranchingWeights(int i) const {
  const auto sets = entriesOf(findList(*this, &VariableOption::sosVariableBranchingWeights));
  return countOf(entryAt(sets, i), -1);
}

int QVOption::getNumberOfInitObjValues() const {
  return countOf(findList(*this, &ObjectiveOption::initialObjectiveValues), -1);
}

int QVOption::getNumberOfInitObjBounds() const {
  return countOf(findList(*this, &ObjectiveOption::initialObjectiveBounds), -1);
}

int QVOption::getNumberOfInitConValues() const {
  return countOf(findList(*this, &ConstraintOption::initialConstraintValues), -1);
}

int QVOption::getNumberOfInitDualVarValues() const {
  return countOf(findList(*this, &ConstraintOption::initialDualValues), -1);
}

int QVOption::getNumberOfOtherVariableOptions() const {
  return countOf(findPart<VariableOption>(*this), 0);
}

int QVOption::getNumberOfOtherObjectiveOptions() const {
  return countOf(findPart<ObjectiveOption>(*this), 0);
}

int QVOption::getNumberOfOtherConstraintOptions() const {
  return countOf(findPart<ConstraintOption>(*this), -1);
}

int QVOption::getNumberOfSolverOptions() const {
  return countOf(findPart<SolverOptions>(*this), -1);
}

// ---- Whole lists

std::span<const InitVarValue> QVOption::getInitVarValuesSparse() const {
  return requiredEntries(*this, &VariableOption::initialVariableValues, "initialVariableValues");
}

std::span<const InitVarValueString> QVOption::getInitVarValuesStringSparse() const {
  return requiredEntries(*this, &VariableOption::initialVariableValuesString,
                         "initialVariableValuesString");
}

std::span<const BranchingWeight> QVOption::getIntegerVariableBranchingWeightsSparse() const {
  return requiredEntries(*this, &VariableOption::integerVariableBranchingWeights,
                         "integerVariableBranchingWeights");
}

std::span<const SOSWeights> QVOption::getSOSVariableBranchingWeightsSparse() const {
  return requiredEntries(*this, &VariableOption::sosVariableBranchingWeights,
                         "sosVariableBranchingWeights");
}

std::span<const InitObjValue> QVOption::getInitObjValuesSparse() const {
  return requiredEntries(*this, &ObjectiveOption::initialObjectiveValues, "initialObjectiveValues");
}

std::span<const InitObjBound> QVOption::getInitObjBoundsSparse() const {
  return requiredEntries(*this, &ObjectiveOption::initialObjectiveBounds, "initialObjectiveBounds");
}

std::span<const InitConValue> QVOption::getInitConValuesSparse() const {
  return requiredEntries(*this, &ConstraintOption::initialConstraintValues,
                         "initialConstraintValues");
}

std::span<const InitDualVarValue> QVOption::getInitDualVarValuesSparse() const {
  return requiredEntries(*this, &ConstraintOption::initialDualValues, "initialDualValues");
}

std::span<const OtherVariableOption> QVOption::getAllOtherVariableOptions() const {
  return entriesOf(&requiredPart<VariableOption>(*this));
}

std::span<const OtherObjectiveOption> QVOption::getAllOtherObjectiveOptions() const {
  return entriesOf(&requiredPart<ObjectiveOption>(*this));
}

std::span<const OtherConstraintOption> QVOption::getAllOtherConstraintOptions() const {
  return entriesOf(&requiredPart<ConstraintOption>(*this));
}

std::span<const SolverOption> QVOption::getAllSolverOptions() const {
  return entriesOf(&requiredPart<SolverOptions>(*this, "solverOptions"));
}

// ---- The options of one solver

std::vector<const OtherVariableOption*> QVOption::getOtherVariableOptions(
    std::string_view solver) const {
  return forSolver(getAllOtherVariableOptions(), solver);
}

std::vector<const OtherObjectiveOption*> QVOption::getOtherObjectiveOptions(
    std::string_view solver) const {
  return forSolver(getAllOtherObjectiveOptions(), solver);
}

std::vector<const OtherConstraintOption*> QVOption::getOtherConstraintOptions(
    std::string_view solver) const {
  return forSolver(getAllOtherConstraintOptions(), solver);
}

std::vector<const SolverOption*> QVOption::getSolverOptions(std::string_view solver,
                                                            bool includeUnassigned) const {
  return forSolver(getAllSolverOptions(), solver, includeUnassigned);
}

}  // namespace qv
