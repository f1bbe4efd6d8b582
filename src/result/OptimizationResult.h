/*
 * Holds the optimization part as a tree of plain values: OptimizationResult owns the solutions,
 * and each solution owns optional parts for variables, objectives and constraints. Most lists are
 * a vector with a separate count, and layoutOf in Lists.h ties the two together for the shared
 * list functions. An entry is reached only where both the count and the vector allow it, so code
 * that changes a vector directly must keep the count in step; recountList and resetList do both. A
 * new list needs its own layoutOf before those functions can handle it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/BasisStatus.h"
#include "common/GeneralTypes.h"
#include "common/Model.h"
#include "common/Vocabulary.h"

// The optimization part of a result: its solutions and the solver's further output. Members carry
// the names of the QVrL elements and attributes. Variables and constraints are numbered 0, 1, ...,
// objectives -1, -2, ...
//
// The solution list and the four value lists may have empty places, which the writer passes over.
// No setter leaves one.

namespace qv {

// OptimizationSolutionStatus::type is a plain string, so the struct itself does not hold it to
// these words.
inline constexpr auto SolutionStatusType =
    vocabulary("unbounded", "globallyOptimal", "locallyOptimal", "optimal", "bestSoFar", "feasible",
               "infeasible", "unsure", "error", "other");
inline constexpr auto SolutionSubstatusType =
    vocabulary("stoppedByLimit", "stoppedByBounds", "other");

/// A number or a text that belongs to one variable, objective or constraint (see ObjectKind).
template <int kObject, class Value>
struct ResultEntry {
  // The default means different things by kind. Kind::accepts takes negative indexes for
  // objectives only, so an untouched objective entry already names the first objective, while an
  // untouched variable or constraint entry has no valid index until one is set.
  int idx = -1;
  std::string name;
  // The braces matter for double, which would otherwise start with an indeterminate value; a text
  // starts empty either way.
  Value value{};

  /// Unlike all other numbers, an objective value that is NaN equals nothing.
  bool IsEqual(const ResultEntry& that) const;
  bool setRandom(double density, bool conformant);
};

using VarValue = ResultEntry<ObjectKind::variables, double>;
using ObjValue = ResultEntry<ObjectKind::objectives, double>;
using DualVarValue = ResultEntry<ObjectKind::constraints, double>;
using VarValueString = ResultEntry<ObjectKind::variables, std::string>;
using OtherVarResult = ResultEntry<ObjectKind::variables, std::string>;
using OtherObjResult = ResultEntry<ObjectKind::objectives, std::string>;
using OtherConResult = ResultEntry<ObjectKind::constraints, std::string>;

// The numeric values of the variables. The count is the number of places, not the number of
// variables in the instance, which OptimizationResult keeps apart. Each entry carries its own idx.
struct VariableValues {
  int numberOfVar = 0;
  // A place can be counted and still be empty. ensureEntryAt fills such a place with a default
  // entry, but does nothing for a position at or past the count.
  std::vector<std::optional<VarValue>> var;

  bool IsEqual(const VariableValues& that) const;
  bool setRandom(double density, bool conformant);
};

// The text counterpart of VariableValues. Both can be present in one VariableSolution, and
// kStringVariables in Kinds.h leads to this one.
struct VariableValuesString {
  int numberOfVar = 0;
  std::vector<std::optional<VarValueString>> var;

  bool IsEqual(const VariableValuesString& that) const;
  bool setRandom(double density, bool conformant);
};

// Same shape as VariableValues, but the entries have negative indexes: position 0 in the list is
// still 0, while the first objective is -1.
struct ObjectiveValues {
  int numberOfObj = 0;
  std::vector<std::optional<ObjValue>> obj;

  bool IsEqual(const ObjectiveValues& that) const;
  bool setRandom(double density, bool conformant);
};

// Reached through the member dualValues of ConstraintSolution, which kConstraints presents as the
// values of its kind, so shared code needs no special case.
struct DualVariableValues {
  int numberOfCon = 0;
  std::vector<std::optional<DualVarValue>> con;

  bool IsEqual(const DualVariableValues& that) const;
  bool setRandom(double density, bool conformant);
};

/// What the three other results below share. Each gives a text for every index it lists, or else
/// enumerations: texts with the indexes that take them.
struct EnumerableResult {
  // Counts the enumerations only. The derived classes have a second count for their indexed
  // entries, and the two are independent.
  int numberOfEnumerations = 0;
  std::string name;
  std::string value;
  std::string description;
  std::vector<OtherOptionEnumeration> enumeration;
};

// Passed as it is to the list functions, an object of this type gives the list var. To reach the
// enumerations it must first be seen as an EnumerableResult, which is what enumerationsOf is for.
// The same holds for the two structs that follow.
struct OtherVariableResult : EnumerableResult {
  int numberOfVar = 0;
  std::vector<OtherVarResult> var;

  bool IsEqual(const OtherVariableResult& that) const;
  bool setRandom(double density, bool conformant);
};

struct OtherObjectiveResult : EnumerableResult {
  int numberOfObj = 0;
  std::vector<OtherObjResult> obj;

  bool IsEqual(const OtherObjectiveResult& that) const;
  bool setRandom(double density, bool conformant);
};

struct OtherConstraintResult : EnumerableResult {
  int numberOfCon = 0;
  std::vector<OtherConResult> con;

  bool IsEqual(const OtherConstraintResult& that) const;
  bool setRandom(double density, bool conformant);
};

// The count belongs to the list other alone; values and valuesString bring their own counts. As
// those parts are optional, a solution without values can be told from one with an empty list of
// them.
struct VariableSolution {
  int numberOfOtherVariableResults = 0;
  std::optional<VariableValues> values;
  std::optional<VariableValuesString> valuesString;
  std::optional<BasisStatus> basisStatus;
  std::vector<OtherVariableResult> other;

  bool IsEqual(const VariableSolution& that) const;
  bool setRandom(double density, bool conformant);
};

struct ObjectiveSolution {
  int numberOfOtherObjectiveResults = 0;
  std::optional<ObjectiveValues> values;
  std::optional<BasisStatus> basisStatus;
  std::vector<OtherObjectiveResult> other;

  bool IsEqual(const ObjectiveSolution& that) const;
  bool setRandom(double density, bool conformant);
};

// Differs from the two solution parts above in the name of its value list, which Kind hides behind
// a member pointer.
struct ConstraintSolution {
  int numberOfOtherConstraintResults = 0;
  std::optional<DualVariableValues> dualValues;
  std::optional<BasisStatus> basisStatus;
  std::vector<OtherConstraintResult> other;

  bool IsEqual(const ConstraintSolution& that) const;
  bool setRandom(double density, bool conformant);
};

/// A named list of texts.
struct ItemizedResult {
  std::string name;
  std::string category;
  std::string description;
  int numberOfItems = 0;
  // The items are plain strings, so an item that is counted but was not given is an empty text,
  // not an absent one.
  std::vector<std::string> item;

  bool IsEqual(const ItemizedResult& that) const;
  bool setRandom(double density, bool conformant);
};

using OtherSolutionResult = ItemizedResult;
using SolverOutput = ItemizedResult;

struct OtherSolutionResults {
  int numberOfOtherSolutionResults = 0;
  std::vector<OtherSolutionResult> otherSolutionResult;

  bool IsEqual(const OtherSolutionResults& that) const;
  bool setRandom(double density, bool conformant);
};

struct OtherSolverOutput {
  int numberOfSolverOutputs = 0;
  std::vector<SolverOutput> solverOutput;

  bool IsEqual(const OtherSolverOutput& that) const;
  bool setRandom(double density, bool conformant);
};

struct OptimizationSolutionSubstatus {
  std::string type;
  std::string description;

  bool IsEqual(const OptimizationSolutionSubstatus& that) const;
  bool setRandom(double density, bool conformant);
};

// Has the same member names as GeneralStatus, which lets one template compare both; renaming a
// member here would break that.
struct OptimizationSolutionStatus {
  int numberOfSubstatuses = 0;
  std::string type;
  std::string description;
  std::vector<OptimizationSolutionSubstatus> substatus;

  bool IsEqual(const OptimizationSolutionStatus& that) const;
  bool setRandom(double density, bool conformant);
};

struct OptimizationSolution {
  // The default is the index of the first objective, not a mark for "not set".
  int targetObjectiveIdx = -1;
  std::string targetObjectiveName;
  bool weightedObjectives = false;
  std::optional<OptimizationSolutionStatus> status;
  std::string message;
  std::optional<VariableSolution> variables;
  std::optional<ObjectiveSolution> objectives;
  std::optional<ConstraintSolution> constraints;
  std::optional<OtherSolutionResults> otherSolutionResults;

  bool IsEqual(const OptimizationSolution& that) const;
  bool setRandom(double density, bool conformant);
};

struct OptimizationResult {
  // Starts at 0, unlike the sizes below. fetchCount gives -1 only when the holder itself is absent
  // or a negative count is stored.
  int numberOfSolutions = 0;
  /// The sizes of the instance; -1 means "not set".
  int numberOfVariables = -1;
  int numberOfObjectives = -1;
  int numberOfConstraints = -1;
  // ensureSolutionAt needs at least one place here. With a count of 2 and one place, asking for
  // position 1 adds the second; with a count of 2 and no places it returns null.
  std::vector<std::optional<OptimizationSolution>> solution;
  std::optional<OtherSolverOutput> otherSolverOutput;

  bool IsEqual(const OptimizationResult& that) const;
  bool setRandom(double density, bool conformant);
};

}  // namespace qv
