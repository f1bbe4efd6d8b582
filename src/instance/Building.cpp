/*
 * Fills a QVInstance from plain values and arrays. The set...Number methods size the lists of
 * variables, objectives and constraints and have to come first; after them the add methods fill
 * one slot each, or setVariables, setObjectives and setConstraints replace a whole list. Matrix
 * coefficients and quadratic terms come as arrays with an inclusive range and need no sizing call.
 * Unusable input mostly gives false, but a whole-list call throws ErrorClass when its list is
 * missing or was sized to another number.
 */
#include <algorithm>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

// A type that isVariableType does not accept is stored as 'C' and is no reason to refuse the
// variable.
char storedType(char type) { return isVariableType(type) ? type : 'C'; }

void setCoefficients(Objective& objective, const SparseVector& coefficients) {
  // Takes only complete pairs: three indexes with two values give two coefficients.
  objective.numberOfObjCoef = std::min(sizeOf(coefficients.indexes), coefficients.count());
  objective.coef.resize(objective.numberOfObjCoef);
  for (int k = 0; k < objective.numberOfObjCoef; ++k) {
    objective.coef[k] = {coefficients.indexes[k], coefficients.values[k]};
  }
}

/// Null when the list has no such slot.
template <class List, class Entry>
std::optional<Entry>* slotAt(std::optional<List>& list, int List::*count,
                             std::vector<std::optional<Entry>> List::*slots, int position) {
  // The list may be missing, and its declared count may differ from its number of slots, so the
  // position has to pass all three tests. The pointer returned holds only until the slots are
  // resized or assigned.
  const bool exists = list && position < (*list).*count && hasIndex((*list).*slots, position);
  return exists ? &((*list).*slots)[position] : nullptr;
}

/// Whether each array is absent or has `number` elements at least.
template <class... Arrays>
bool absentOrFull(int number, const Arrays&... arrays) {
  // An empty array means that the caller left the column out. For number 3, arrays of 0, 3 and 5
  // elements pass and one of 2 does not.
  return ((arrays.empty() || sizeOf(arrays) >= number) && ...);
}

/// Copies an array, unless it is absent, into one field of every entry.
template <class Entry, class Field>
void setColumn(std::vector<std::optional<Entry>>& entries, Field Entry::*field,
               std::span<const Field> values) {
  if (values.empty()) return;
  // Needs every slot filled and a value for each one. The callers see to that with absentOrFull
  // and by assigning default entries first.
  for (std::size_t k = 0; k < entries.size(); ++k) (*entries[k]).*field = values[k];
}

// Both ends are included: 2 to 4 is three elements and 0 to -1 is none. Starting from 1LL does the
// sum in long long, so extreme ends do not overflow int.
long long sliceLength(int begin, int end) { return 1LL + end - begin; }

template <class... Arrays>
bool haveSlice(int begin, int end, const Arrays&... arrays) {
  // Does not compare begin with end. Callers have to rule out an empty or reversed range
  // themselves, by its length or by their count.
  return begin >= 0 && (hasIndex(arrays, end) && ...);
}

template <class T>
Array<T> slice(Array<T> array, int begin, int end) {
  // Within an array that has the slice, equal length means the slice is the whole array, which is
  // passed on as it is. Otherwise elements begin to end are copied, so 2 to 4 of ten gives an
  // array of three.
  if (sliceLength(begin, end) == sizeOf(array)) return array;
  return Array<T>::copyOf({array.begin() + begin, array.begin() + end + 1});
}

}  // namespace

bool QVInstance::setInstanceName(std::string name) {
  ensure(instanceHeader).name = std::move(name);
  return true;
}

bool QVInstance::setInstanceSource(std::string source) {
  ensure(instanceHeader).source = std::move(source);
  return true;
}

bool QVInstance::setInstanceDescription(std::string description) {
  ensure(instanceHeader).description = std::move(description);
  return true;
}

bool QVInstance::setVariableNumber(int number) {
  if (number < 0) return false;
  // Keeps the variables that still fit: going from 3 to 5 leaves three and adds two empty slots.
  // The count is set along with it, because slotAt tests both.
  ensure(instanceData.variables).var.resize(number);
  instanceData.variables->numberOfVariables = number;
  return true;
}

bool QVInstance::setObjectiveNumber(int number) {
  if (number < 0) return false;
  // Unlike the calls for variables and constraints, this empties every slot, even when the number
  // stays the same.
  ensure(instanceData.objectives).obj.assign(number, std::nullopt);
  instanceData.objectives->numberOfObjectives = number;
  return true;
}

bool QVInstance::setConstraintNumber(int number) {
  if (number < 0) return false;
  ensure(instanceData.constraints).con.resize(number);
  instanceData.constraints->numberOfConstraints = number;
  return true;
}

// Works only after setVariableNumber has made room for the index. A slot that is already filled is
// overwritten.
bool QVInstance::addVariable(int index, std::string name, double lowerBound, double upperBound,
                             char type) {
  auto* slot =
      slotAt(instanceData.variables, &Variables::numberOfVariables, &Variables::var, index);
  if (!slot) return false;
  *slot = Variable{lowerBound, upperBound, storedType(type), std::move(name)};
  return true;
}

bool QVInstance::addObjective(int index, std::string name, std::string maxOrMin, double constant,
                              double weight, const SparseVector& objectiveCoefficients) {
  // Objectives are numbered with negative indexes, so 0 and above are turned away before
  // objectivePosition makes a slot position of the index.
  if (index >= 0) return false;
  auto* slot = slotAt(instanceData.objectives, &Objectives::numberOfObjectives, &Objectives::obj,
                      objectivePosition(index));
  if (!slot) return false;
  // The slot starts afresh, so nothing of an earlier objective there remains. The sense is tested
  // after this, and a refused one leaves an objective with just its name set.
  Objective& objective = slot->emplace();
  objective.name = std::move(name);
  if (!isObjectiveSense(maxOrMin)) return false;
  objective.maxOrMin = std::move(maxOrMin);
  objective.constant = constant;
  objective.weight = weight;
  setCoefficients(objective, objectiveCoefficients);
  return true;
}

bool QVInstance::addConstraint(int index, std::string name, double lowerBound, double upperBound,
                               double constant) {
  auto* slot =
      slotAt(instanceData.constraints, &Constraints::numberOfConstraints, &Constraints::con, index);
  if (!slot) return false;
  *slot = Constraint{std::move(name), constant, lowerBound, upperBound};
  return true;
}

bool QVInstance::setVariables(int number, std::span<const std::string> names,
                              std::span<const double> lowerBounds,
                              std::span<const double> upperBounds, std::span<const char> types) {
  // The order of the tests decides the outcome: a number below 1 gives false even when there is no
  // variables object, while a missing list or another count throws. An array that is too short
  // gives false, and up to there nothing has changed.
  if (number < 1) return false;
  if (!instanceData.variables) throw ErrorClass("There is no variables object");
  if (number != instanceData.variables->numberOfVariables) {
    throw ErrorClass("input number of variables not equal to number in class");
  }
  if (!absentOrFull(number, names, lowerBounds, upperBounds, types)) return false;

  auto& variables = instanceData.variables->var;
  // Every earlier variable is dropped, and a column that was left out keeps the defaults of
  // Variable.
  variables.assign(number, Variable());
  setColumn(variables, &Variable::name, names);
  setColumn(variables, &Variable::lb, lowerBounds);
  setColumn(variables, &Variable::ub, upperBounds);
  setColumn(variables, &Variable::type, types);
  // The types were copied as they came, so they are brought to valid ones here, as addVariable
  // does for a single variable.
  for (std::optional<Variable>& variable : variables) variable->type = storedType(variable->type);
  return true;
}

bool QVInstance::setObjectives(int number, std::span<const std::string> names,
                               std::span<const std::string> maxOrMins,
                               std::span<const double> constants, std::span<const double> weights,
                               std::span<const SparseVector> objectiveCoefficients) {
  // Zero goes on to the tests below, so it still needs an objectives object whose count is 0.
  if (number < 0) return false;
  if (!instanceData.objectives) throw ErrorClass("there is no objectives object");
  if (number != instanceData.objectives->numberOfObjectives) {
    throw ErrorClass("input number of objective not equal to number in class");
  }
  if (!absentOrFull(number, names, maxOrMins, constants, weights, objectiveCoefficients)) {
    return false;
  }

  auto& objectives = instanceData.objectives->obj;
  objectives.assign(number, Objective());
  setColumn(objectives, &Objective::name, names);
  // Copied one by one instead of with setColumn, since each sense has to be tested. A refused one
  // ends the call with the list already replaced and the columns after this one not set.
  for (int k = 0; k < number && !maxOrMins.empty(); ++k) {
    if (!isObjectiveSense(maxOrMins[k])) return false;
    objectives[k]->maxOrMin = maxOrMins[k];
  }
  setColumn(objectives, &Objective::constant, constants);
  setColumn(objectives, &Objective::weight, weights);
  for (int k = 0; k < number && !objectiveCoefficients.empty(); ++k) {
    setCoefficients(*objectives[k], objectiveCoefficients[k]);
  }
  return true;
}

bool QVInstance::setConstraints(int number, std::span<const std::string> names,
                                std::span<const double> lowerBounds,
                                std::span<const double> upperBounds,
                                std::span<const double> constants) {
  // Zero succeeds at once, without asking for a constraints object or changing one; a negative
  // number fails.
  if (number <= 0) return number == 0;
  if (!instanceData.constraints) throw ErrorClass("there is no constraints object");
  if (number != instanceData.constraints->numberOfConstraints) {
    throw ErrorClass("input number of constraints not equal to number in class");
  }
  if (!absentOrFull(number, names, lowerBounds, upperBounds, constants)) return false;

  auto& constraints = instanceData.constraints->con;
  constraints.assign(number, Constraint());
  setColumn(constraints, &Constraint::name, names);
  setColumn(constraints, &Constraint::lb, lowerBounds);
  setColumn(constraints, &Constraint::ub, upperBounds);
  setColumn(constraints, &Constraint::constant, constants);
  return true;
}

// All ranges include their ends. The indexes name the lines across the major ones: rows when the
// matrix is stored by columns, and so kept in rowIdx, or columns when it is stored by rows, kept
// in colIdx.
bool QVInstance::setLinearConstraintCoefficients(int numberOfValues, bool isColumnMajor,
                                                 Array<double> values, int valuesBegin,
                                                 int valuesEnd, Array<int> indexes,
                                                 int indexesBegin, int indexesEnd,
                                                 Array<int> starts, int startsBegin,
                                                 int startsEnd) {
  if (numberOfValues < 0) return false;
  LinearConstraintCoefficients& matrix = ensure(instanceData.linearConstraintCoefficients);
  // The part exists after this, but nothing else in it is touched and the other arguments are not
  // looked at.
  if (numberOfValues == 0) return true;
  // Values and indexes need exactly numberOfValues elements each. The starts need two at least,
  // since a line runs from its own start to the next: a range of 0 to 2 describes two lines. All
  // of this is tested before the matrix changes.
  if (sliceLength(valuesBegin, valuesEnd) != numberOfValues ||
      sliceLength(indexesBegin, indexesEnd) != numberOfValues || startsBegin >= startsEnd ||
      !haveSlice(valuesBegin, valuesEnd, values) || !haveSlice(indexesBegin, indexesEnd, indexes) ||
      !haveSlice(startsBegin, startsEnd, starts)) {
    return false;
  }

  if (sized_.matrix) sized_.matrix->detach();
  matrix.numberOfValues = numberOfValues;
  matrix.start = IntVector(slice(std::move(starts), startsBegin, startsEnd));
  matrix.value = DoubleVector(slice(std::move(values), valuesBegin, valuesEnd));
  (isColumnMajor ? matrix.rowIdx : matrix.colIdx) =
      IntVector(slice(std::move(indexes), indexesBegin, indexesEnd));
  return true;
}

bool QVInstance::setQuadraticTerms(int numberOfQuadraticTerms, std::span<const int> rowIndexes,
                                   std::span<const int> varOneIndexes,
                                   std::span<const int> varTwoIndexes,
                                   std::span<const double> coefficients, int begin, int end) {
  // The range has to agree with the number, for zero too: 0 terms go with an end one below begin,
  // such as 0 and -1.
  if (numberOfQuadraticTerms < 0 || sliceLength(begin, end) != numberOfQuadraticTerms) return false;
  if (numberOfQuadraticTerms == 0) {
    // No terms means no part at all, so earlier terms are removed.
    instanceData.quadraticCoefficients.reset();
    return true;
  }
  // Tested before emplace discards the old part, so a refused call leaves the earlier terms in
  // place.
  if (!haveSlice(begin, end, rowIndexes, varOneIndexes, varTwoIndexes, coefficients)) return false;

  QuadraticCoefficients& part = instanceData.quadraticCoefficients.emplace();
  part.qTerm.reserve(numberOfQuadraticTerms);
  for (int k = begin; k <= end; ++k) {
    appendEntry(part.numberOfQuadraticTerms, part.qTerm,
                {rowIndexes[k], varOneIndexes[k], varTwoIndexes[k], coefficients[k]});
  }
  return true;
}

// Stores each term as a product in an expression tree of its own, under the row of the term. Two
// terms of the same row therefore make two expressions.
bool QVInstance::setQuadraticTermsInNonlinearExpressions(int number,
                                                         std::span<const int> rowIndexes,
                                                         std::span<const int> varOneIndexes,
                                                         std::span<const int> varTwoIndexes,
                                                         std::span<const double> coefficients) {
  if (number < 0) return false;
  // For zero terms the last index would be -1, so the arrays are tested only when there is
  // something to read.
  if (number > 0 &&
      !haveSlice(0, number - 1, rowIndexes, varOneIndexes, varTwoIndexes, coefficients)) {
    return false;
  }
  // Replaces all earlier nonlinear expressions. Zero terms leave an empty part here, where
  // setQuadraticTerms leaves none.
  NonlinearExpressions& part = instanceData.nonlinearExpressions.emplace();
  part.nl.reserve(number);
  for (int k = 0; k < number; ++k) {
    const QuadraticTerm term{rowIndexes[k], varOneIndexes[k], varTwoIndexes[k], coefficients[k]};
    appendEntry(part.numberOfNonlinearExpressions, part.nl,
                {term.idx, QVExpressionTree(makeProduct(term))});
  }
  return true;
}

}  // namespace qv
