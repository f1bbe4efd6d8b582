/*
 * Checks the lists of an InstanceData and rearranges them into one array for each field, and gives
 * access to the constraint matrix in either major. The lists share one path: their first slots are
 * proven filled, each field is copied out as a column, and the entries are then checked or
 * classified. The matrix instead borrows the document's arrays and builds the other major when it
 * is first asked for, so those arrays must stay as they are until `detach` has copied them. A
 * failed check throws out of the constructor, so no half-filled object is left behind.
 */
#include "instance/InstanceArrays.h"

#include <algorithm>
#include <span>

#include "common/ErrorClass.h"
#include "common/MathUtil.h"
#include "common/Model.h"

namespace qv {
namespace {

/// The first `count` slots of a list, which must all be filled.
template <class Entry>
std::span<const std::optional<Entry>> filledSlots(const std::vector<std::optional<Entry>>* slots,
                                                  int count, const char* complaint) {
  // With nothing to read, even a null list is accepted.
  if (count <= 0) return {};
  // The order matters: the search may run to begin() + count only once the list is known to exist
  // and to be that long. Slots past `count` are not looked at and may be empty.
  if (!slots || sizeOf(*slots) < count ||
      std::find(slots->begin(), slots->begin() + count, std::nullopt) != slots->begin() + count) {
    throw ErrorClass(complaint);
  }
  return std::span(*slots).first(count);
}

// The spans from this function and the next two point into the lists of `data`, so they hold only
// while those lists stay unchanged.
auto variablesOf(const InstanceData& data, int count) {
  return filledSlots(reach(data.variables, &Variables::var), count,
                     "processVariables(): var element was never defined");
}

auto objectivesOf(const InstanceData& data, int count) {
  return filledSlots(reach(data.objectives, &Objectives::obj), count,
                     "processObjectives(): obj element was never defined");
}

auto constraintsOf(const InstanceData& data, int count) {
  return filledSlots(reach(data.constraints, &Constraints::con), count,
                     "processConstraints(): con element was never defined");
}

/// One field of every entry.
template <class Entry, class Field>
std::vector<Field> column(std::span<const std::optional<Entry>> entries, Field Entry::*field) {
  std::vector<Field> values;
  values.reserve(entries.size());
  // The entry is dereferenced without a test, so the span must come from `filledSlots`, which
  // refuses empty slots.
  for (const std::optional<Entry>& entry : entries) values.push_back((*entry).*field);
  return values;
}

/// The coefficients without those that a later one for the same variable overrides. `lastEntry` is
/// scratch space with an element for each variable.
SparseVector effectiveCoefficients(const Objective& objective, std::vector<int>& lastEntry) {
  const std::vector<ObjCoef>& coef = objective.coef;
  if (objective.numberOfObjCoef != sizeOf(coef)) {
    throw ErrorClass("objective coefficient number inconsistent with objective coefficient array");
  }
  // The first pass notes, for each variable, the position of its last entry. With entries (2,
  // 5.0), (0, 1.0), (2, 7.0), variable 2 gets position 2 and variable 0 position 1, so the second
  // pass drops the first entry and keeps indexes 0, 2 with values 1.0, 7.0. What an earlier
  // objective left in `lastEntry` does no harm, as the second pass reads only elements that this
  // one has just written.
  for (int k = 0; k < sizeOf(coef); ++k) {
    if (!hasIndex(lastEntry, coef[k].idx)) {
      throw ErrorClass(
          makeStringFromInt("an objective coefficient names the unknown variable ", coef[k].idx));
    }
    lastEntry[coef[k].idx] = k;
  }
  SparseVector result;
  for (int k = 0; k < sizeOf(coef); ++k) {
    if (lastEntry[coef[k].idx] != k) continue;
    result.indexes.push_back(coef[k].idx);
    result.values.push_back(coef[k].value);
  }
  return result;
}

char constraintType(const Constraint& constraint, int idx) {
  const double lb = constraint.lb;
  const double ub = constraint.ub;
  // The infinite cases need their own tests: two bounds of QVDBL_MAX, or two of -QVDBL_MAX, would
  // pass lb > ub and lb == ub alike.
  if (lb == QVDBL_MAX || ub == -QVDBL_MAX || lb > ub) {
    throw ErrorClass(makeStringFromInt("Constraint  ", idx) + " is infeasible");
  }
  // U has no finite bound, L only an upper one, G only a lower one, E two equal ones and R two
  // different ones: bounds 2 and 2 give E, 0 and 5 give R.
  if (lb == -QVDBL_MAX) return ub == QVDBL_MAX ? 'U' : 'L';
  if (lb == ub) return 'E';
  return ub == QVDBL_MAX ? 'G' : 'R';
}

ErrorClass inconsistentMatrix() {
  return ErrorClass("the arrays of the linear constraint coefficients do not match their counts");
}

// The result shares the memory of `array`, which may be longer than `count` but must outlive the
// view.
template <class T>
Array<T> borrowFirst(Array<T>& array, std::size_t count) {
  if (array.size() < count) throw inconsistentMatrix();
  return Array<T>::borrow({array.data(), count});
}

}  // namespace

VariableArrays::VariableArrays(const InstanceData& data, int count) {
  const auto variables = variablesOf(data, count);
  m_mcVariableTypes = column(variables, &Variable::type);
  m_mdVariableLowerBounds = column(variables, &Variable::lb);
  m_mdVariableUpperBounds = column(variables, &Variable::ub);
  for (char type : m_mcVariableTypes) {
    switch (type) {
      // Continuous variables have no counter; they are what remains after the five counts.
      case 'C':
        break;
      case 'B':
        ++m_iNumberOfBinaryVariables;
        break;
      case 'I':
        ++m_iNumberOfIntegerVariables;
        break;
      case 'D':
        ++m_iNumberOfSemiContinuousVariables;
        break;
      case 'J':
        ++m_iNumberOfSemiIntegerVariables;
        break;
      case 'S':
        ++m_iNumberOfStringVariables;
        break;
      default:
        throw ErrorClass("unknown variable type");
    }
  }
}

ObjectiveArrays::ObjectiveArrays(const InstanceData& data, int count, int variableCount) {
  const auto objectives = objectivesOf(data, count);
  m_msObjectiveNames = column(objectives, &Objective::name);
  m_msObjectiveMaxOrMins = column(objectives, &Objective::maxOrMin);
  m_mdObjectiveConstants = column(objectives, &Objective::constant);
  // A weight that was not given arrives here as NaN.
  m_mdObjectiveWeights = column(objectives, &Objective::weight);
  // Shared by all objectives to save an allocation for each. A negative count must not reach the
  // vector, where it would turn into a huge size.
  std::vector<int> lastEntry(std::max(variableCount, 0));
  for (const std::optional<Objective>& objective : objectives) {
    if (!isObjectiveSense(objective->maxOrMin)) throw ErrorClass("wrong objective maxOrMin");
    m_mObjectiveCoefficients.push_back(effectiveCoefficients(*objective, lastEntry));
    // This counts the coefficients that were kept, so it can be smaller than the numberOfObjCoef
    // of the document.
    m_miObjectiveCoefficientNumbers.push_back(m_mObjectiveCoefficients.back().count());
  }
}

ConstraintArrays::ConstraintArrays(const InstanceData& data, int count) {
  const auto constraints = constraintsOf(data, count);
  m_mdConstraintLowerBounds = column(constraints, &Constraint::lb);
  m_mdConstraintUpperBounds = column(constraints, &Constraint::ub);
  m_mdConstraintConstants = column(constraints, &Constraint::constant);
  for (int k = 0; k < count; ++k) m_mcConstraintTypes.push_back(constraintType(*constraints[k], k));
}

std::vector<std::string> variableNamesOf(const InstanceData& data, int count) {
  return column(variablesOf(data, count), &Variable::name);
}

std::vector<std::string> constraintNamesOf(const InstanceData& data, int count) {
  return column(constraintsOf(data, count), &Constraint::name);
}

ConstraintMatrix::ConstraintMatrix(InstanceData& data, int valueCount, int constraintCount,
                                   int variableCount) {
  // Without coefficients `stored_` stays empty, which `inMajor` reports as null.
  if (valueCount <= 0 || !data.linearConstraintCoefficients) return;
  LinearConstraintCoefficients& document = *data.linearConstraintCoefficients;
  if (!document.rowIdx.el.empty() && !document.colIdx.el.empty()) {
    throw ErrorClass("ambiguous linear constraint coefficient major");
  }
  if (document.value.el.empty()) return;

  SparseMatrix& view = stored_.emplace();
  // Row indexes mean that the lines are columns. If both index lists are empty, the row major
  // branch is taken and borrowing from the empty colIdx throws.
  view.columnMajor = !document.rowIdx.el.empty();
  const std::size_t lineCount = view.columnMajor ? variableCount : constraintCount;
  minorDimension_ = view.columnMajor ? constraintCount : variableCount;
  // Each line runs from its own start to the next one, so n lines need n + 1 starts: two lines
  // with 3 and 1 values have the starts 0, 3, 4.
  view.starts = borrowFirst(document.start.el, lineCount + 1);
  view.indexes = borrowFirst((view.columnMajor ? document.rowIdx : document.colIdx).el, valueCount);
  view.values = borrowFirst(document.value.el, valueCount);

  // A first start of 0, a last one of `valueCount` and ascending order together keep every line
  // within the indexes and values.
  if (view.starts[0] != 0 || view.starts[lineCount] != valueCount ||
      !std::is_sorted(view.starts.begin(), view.starts.end())) {
    throw inconsistentMatrix();
  }
  for (int index : view.indexes) {
    if (index >= 0 && index < minorDimension_) continue;
    throw ErrorClass(std::string("a linear constraint coefficient names the unknown ") +
                     makeStringFromInt(view.columnMajor ? "row " : "variable ", index));
  }
}

const SparseMatrix* ConstraintMatrix::inMajor(bool columnMajor) {
  if (!stored_ || stored_->columnMajor == columnMajor) return reach(stored_);
  // The conversion is done once and kept, so later calls return the same matrix. It reads the
  // stored arrays, so while these are borrowed the document must still hold them unchanged.
  if (!converted_) {
    converted_ = MathUtil::convertLinearConstraintCoefficientMatrixToTheOtherMajor(
        stored_->columnMajor, stored_->starts, stored_->indexes, stored_->values, minorDimension_);
  }
  return reach(converted_);
}

void ConstraintMatrix::detach() {
  // The copy reads the borrowed arrays, so this has to run before they are replaced. The matrix
  // object itself stays in place, but pointers taken earlier to its elements still lead to the
  // document's arrays.
  if (stored_ && !stored_->ownsArrays()) *stored_ = SparseMatrix(*stored_);
}

}  // namespace qv
