#pragma once

#include <optional>

#include "common/BasisStatus.h"
#include "option/BranchingWeights.h"
#include "option/IndexedOptions.h"
#include "option/InitialValues.h"
#include "option/SolverOptions.h"

// What a solver is given beside the instance. Variables and constraints are numbered from 0,
// objectives -1, -2, ... The `kList` of a part is its list of other options; addOther and setOther
// refuse an option with a negative number of elements.

namespace qv {

struct VariableOption {
  int numberOfOtherVariableOptions = 0;
  std::optional<InitVariableValues> initialVariableValues;
  std::optional<InitVariableValuesString> initialVariableValuesString;
  std::optional<BasisStatus> initialBasisStatus;
  std::optional<IntegerVariableBranchingWeights> integerVariableBranchingWeights;
  std::optional<SOSVariableBranchingWeights> sosVariableBranchingWeights;
  std::vector<OtherVariableOption> other;

  bool addOther(OtherVariableOption option);
  bool setOther(int n, std::span<const OtherVariableOption> options);

  bool IsEqual(const VariableOption& that) const;
  bool setRandom(double density, bool conformant);

  static constexpr const OptionKind& kKind = kVariableOptions;
  static constexpr OptionListLayout kList{&VariableOption::numberOfOtherVariableOptions,
                                          &VariableOption::other, "otherVariableOptions",
                                          "<other>"};
};

struct ObjectiveOption {
  int numberOfOtherObjectiveOptions = 0;
  std::optional<InitObjectiveValues> initialObjectiveValues;
  std::optional<InitObjectiveBounds> initialObjectiveBounds;
  std::optional<BasisStatus> initialBasisStatus;
  std::vector<OtherObjectiveOption> other;

  bool addOther(OtherObjectiveOption option);
  bool setOther(int n, std::span<const OtherObjectiveOption> options);

  bool IsEqual(const ObjectiveOption& that) const;
  bool setRandom(double density, bool conformant);

  static constexpr const OptionKind& kKind = kObjectiveOptions;
  static constexpr OptionListLayout kList{&ObjectiveOption::numberOfOtherObjectiveOptions,
                                          &ObjectiveOption::other, "otherObjectiveOptions",
                                          "<other>"};
};

struct ConstraintOption {
  int numberOfOtherConstraintOptions = 0;
  std::optional<InitConstraintValues> initialConstraintValues;
  std::optional<InitDualVariableValues> initialDualValues;
  std::optional<BasisStatus> initialBasisStatus;
  std::vector<OtherConstraintOption> other;

  bool addOther(OtherConstraintOption option);
  bool setOther(int n, std::span<const OtherConstraintOption> options);

  bool IsEqual(const ConstraintOption& that) const;
  bool setRandom(double density, bool conformant);

  static constexpr const OptionKind& kKind = kConstraintOptions;
  static constexpr OptionListLayout kList{&ConstraintOption::numberOfOtherConstraintOptions,
                                          &ConstraintOption::other, "otherConstraintOptions",
                                          "<other>"};
};

struct OptimizationOption {
  // -1: not given.
  int numberOfVariables = -1;
  int numberOfObjectives = -1;
  int numberOfConstraints = -1;
  std::optional<VariableOption> variables;
  std::optional<ObjectiveOption> objectives;
  std::optional<ConstraintOption> constraints;
  std::optional<SolverOptions> solverOptions;

  /// Where one of the three numbers is 0, it matches any other.
  bool IsEqual(const OptimizationOption& that) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
