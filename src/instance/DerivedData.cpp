/*
 * Answers queries about an instance from its document data, computing results on first request and
 * keeping them. Counts are read first, the process methods size arrays by them, and the getters
 * hand out views of those arrays. What depends on the numbers of variables, objectives and
 * constraints is kept together in sized_, so that it can be dropped as a whole. Spans obtained
 * from it earlier must not be used after that.
 */
#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/QVInstance.h"

namespace qv {
namespace {

/// A count of the document, read once. `cache` is -1 until then.
template <class Part>
int cachedCount(int& cache, const std::optional<Part>& part, int Part::*count, const char* method) {
  // A cached count is returned without looking at the part, so it still answers after the part has
  // been removed. A count of -1 in the document can't be told from an unread one and is read again
  // on each call.
  if (cache != -1) return cache;
  if (!part) throw ErrorClass(std::string("data object undefined in method ") + method);
  return cache = (*part).*count;
}

/// A text of the header, read until it is not empty.
std::string cachedText(std::string& cache, const std::optional<GeneralFileHeader>& header,
                       std::string GeneralFileHeader::*text, const char* method) {
  // Once a text has been kept, the header is no longer consulted; a missing header throws only
  // while nothing is cached.
  if (!cache.empty()) return cache;
  if (!header) throw ErrorClass(std::string("instanceHeader object undefined in method ") + method);
  return cache = (*header).*text;
}

}  // namespace

std::string QVInstance::getInstanceName() {
  return cachedText(m_sInstanceName, instanceHeader, &GeneralFileHeader::name, "getInstanceName()");
}

std::string QVInstance::getInstanceSource() {
  return cachedText(m_sInstanceSource, instanceHeader, &GeneralFileHeader::source,
                    "getInstanceSource()");
}

std::string QVInstance::getInstanceDescription() {
  return cachedText(m_sInstanceDescription, instanceHeader, &GeneralFileHeader::description,
                    "getInstanceDescription()");
}

int QVInstance::getVariableNumber() {
  return cachedCount(sized_.m_iVariableNumber, instanceData.variables,
                     &Variables::numberOfVariables, "getVariableNumber()");
}

int QVInstance::getObjectiveNumber() {
  return cachedCount(sized_.m_iObjectiveNumber, instanceData.objectives,
                     &Objectives::numberOfObjectives, "getObjectiveNumber()");
}

int QVInstance::getConstraintNumber() {
  return cachedCount(sized_.m_iConstraintNumber, instanceData.constraints,
                     &Constraints::numberOfConstraints, "getConstraintNumber()");
}

int QVInstance::getLinearConstraintCoefficientNumber() {
  // Without variables or constraints there are no coefficients, and the matrix part may then be
  // absent without an error. With 0 variables not even the constraints are consulted.
  if (getVariableNumber() <= 0 || getConstraintNumber() <= 0) return 0;
  return cachedCount(
      sized_.m_iLinearConstraintCoefficientNumber, instanceData.linearConstraintCoefficients,
      &LinearConstraintCoefficients::numberOfValues, "getLinearConstraintCoefficientNumber()");
}

int QVInstance::getNumberOfQuadraticTerms() {
  // This count is kept outside sized_, so dropDataOfOutdatedCounts() leaves it alone.
  return cachedCount(m_iNumberOfQuadraticTerms, instanceData.quadraticCoefficients,
                     &QuadraticCoefficients::numberOfQuadraticTerms, "getNumberOfQuadraticTerms()");
}

int QVInstance::getNumberOfNonlinearExpressions() {
  return cachedCount(m_iNumberOfNonlinearExpressions, instanceData.nonlinearExpressions,
                     &NonlinearExpressions::numberOfNonlinearExpressions,
                     "getNumberOfNonlinearExpressions()");
}

// Compares the cached counts with those the document has now. Edits that leave all three counts as
// they were keep the cached data.
void QVInstance::dropDataOfOutdatedCounts() {
  const auto outdated = [](int cached, const int* count) {
    // A count that was never read can't be outdated. A part that has gone yields -1, which differs
    // from any cached count: 3 cached against a missing part is outdated, just like 3 against 4.
    return cached != -1 && cached != valueOr(count, -1);
  };
  const InstanceData& data = instanceData;
  if (outdated(sized_.m_iVariableNumber, reach(data.variables, &Variables::numberOfVariables)) ||
      outdated(sized_.m_iObjectiveNumber,
               reach(data.objectives, &Objectives::numberOfObjectives)) ||
      outdated(sized_.m_iConstraintNumber,
               reach(data.constraints, &Constraints::numberOfConstraints))) {
    // Everything goes together, because some data depends on several counts: the objectives are
    // built with the number of variables too, and the matrix with both its dimensions.
    sized_ = SizedData();
  }
}

bool QVInstance::processVariables() {
  // If the construction throws, the optional stays empty and the next call tries again. Failure is
  // reported only by exception; the return value is true whenever there is one.
  if (!sized_.variables) sized_.variables.emplace(instanceData, getVariableNumber());
  return true;
}

bool QVInstance::processObjectives() {
  if (!sized_.objectives) {
    // Read in a statement of its own, since the order in which arguments are evaluated is
    // unspecified. If both parts are missing, the error names the objectives.
    const int count = getObjectiveNumber();
    sized_.objectives.emplace(instanceData, count, getVariableNumber());
  }
  return true;
}

bool QVInstance::processConstraints() {
  if (!sized_.constraints) sized_.constraints.emplace(instanceData, getConstraintNumber());
  return true;
}

bool QVInstance::processLinearConstraintCoefficients() {
  if (!sized_.matrix) {
    // Taken first, this count also reads the numbers of variables and, if there are variables,
    // constraints, so a missing part is reported in that order.
    const int valueCount = getLinearConstraintCoefficientNumber();
    sized_.matrix.emplace(instanceData, valueCount, getConstraintNumber(), getVariableNumber());
  }
  return true;
}

const VariableArrays& QVInstance::variableArrays() {
  processVariables();
  // Dereferencing is valid here, because processVariables() either fills the optional or throws.
  // The three accessors below rest on the same rule.
  return *sized_.variables;
}

const ObjectiveArrays& QVInstance::objectiveArrays() {
  processObjectives();
  return *sized_.objectives;
}

const ConstraintArrays& QVInstance::constraintArrays() {
  processConstraints();
  return *sized_.constraints;
}

ConstraintMatrix& QVInstance::constraintMatrix() {
  processLinearConstraintCoefficients();
  return *sized_.matrix;
}

std::span<const std::string> QVInstance::getVariableNames() {
  // The arrays are built first, so an error in building them surfaces here as well, even though
  // the names are made separately.
  processVariables();
  std::vector<std::string>& names = sized_.m_msVariableNames;
  // An empty list counts as not yet made. Names are thus made at the first request for them, not
  // along with the arrays.
  if (names.empty()) names = variableNamesOf(instanceData, getVariableNumber());
  return names;
}

std::span<const char> QVInstance::getVariableTypes() { return variableArrays().m_mcVariableTypes; }

std::span<const double> QVInstance::getVariableLowerBounds() {
  return variableArrays().m_mdVariableLowerBounds;
}

std::span<const double> QVInstance::getVariableUpperBounds() {
  return variableArrays().m_mdVariableUpperBounds;
}

// The counts by type are stored with the variable arrays, so asking for one of them builds the
// arrays if they are not there yet.
int QVInstance::getNumberOfIntegerVariables() {
  return variableArrays().m_iNumberOfIntegerVariables;
}

int QVInstance::getNumberOfBinaryVariables() { return variableArrays().m_iNumberOfBinaryVariables; }

int QVInstance::getNumberOfSemiContinuousVariables() {
  return variableArrays().m_iNumberOfSemiContinuousVariables;
}

int QVInstance::getNumberOfSemiIntegerVariables() {
  return variableArrays().m_iNumberOfSemiIntegerVariables;
}

int QVInstance::getNumberOfStringVariables() { return variableArrays().m_iNumberOfStringVariables; }

std::span<const std::string> QVInstance::getObjectiveNames() {
  return objectiveArrays().m_msObjectiveNames;
}

std::span<const std::string> QVInstance::getObjectiveMaxOrMins() {
  return objectiveArrays().m_msObjectiveMaxOrMins;
}

std::span<const double> QVInstance::getObjectiveConstants() {
  return objectiveArrays().m_mdObjectiveConstants;
}

std::span<const double> QVInstance::getObjectiveWeights() {
  return objectiveArrays().m_mdObjectiveWeights;
}

std::span<const SparseVector> QVInstance::getObjectiveCoefficients() {
  return objectiveArrays().m_mObjectiveCoefficients;
}

std::span<const int> QVInstance::getObjectiveCoefficientNumbers() {
  return objectiveArrays().m_miObjectiveCoefficientNumbers;
}

std::span<const std::vector<double>> QVInstance::getDenseObjectiveCoefficients() {
  std::vector<std::vector<double>>& table = sized_.m_mmdDenseObjectiveCoefficients;
  const std::span<const SparseVector> objectives = getObjectiveCoefficients();
  // Only objectives without a row yet are visited, so the loop does nothing once the table is
  // complete. If memory runs out for a row, the rows before it are whole and the next call goes on
  // from there.
  for (const SparseVector& sparse : objectives.subspan(table.size())) {
    // The new row starts with all zeros, one for each variable.
    std::vector<double>& row = table.emplace_back(getVariableNumber());
    // With 4 variables, indexes {1, 3} and values {5, 7} give 0, 5, 0, 7. If an index occurs
    // twice, the last value stays.
    for (int k = 0; k < sparse.count(); ++k) row[sparse.indexes[k]] = sparse.values[k];
  }
  return table;
}

std::span<const std::string> QVInstance::getConstraintNames() {
  processConstraints();
  std::vector<std::string>& names = sized_.m_msConstraintNames;
  // As with the variable names, an empty list is what triggers the making.
  if (names.empty()) names = constraintNamesOf(instanceData, getConstraintNumber());
  return names;
}

std::span<const char> QVInstance::getConstraintTypes() {
  return constraintArrays().m_mcConstraintTypes;
}

std::span<const double> QVInstance::getConstraintLowerBounds() {
  return constraintArrays().m_mdConstraintLowerBounds;
}

std::span<const double> QVInstance::getConstraintUpperBounds() {
  return constraintArrays().m_mdConstraintUpperBounds;
}

std::span<const double> QVInstance::getConstraintConstants() {
  return constraintArrays().m_mdConstraintConstants;
}

bool QVInstance::getLinearConstraintCoefficientMajor() { return constraintMatrix().columnMajor(); }

const SparseMatrix* QVInstance::getLinearConstraintCoefficientsInColumnMajor() {
  return constraintMatrix().inMajor(/*columnMajor=*/true);
}

const SparseMatrix* QVInstance::getLinearConstraintCoefficientsInRowMajor() {
  return constraintMatrix().inMajor(/*columnMajor=*/false);
}

const QuadraticTerms* QVInstance::getQuadraticTerms() {
  // The part is checked although the count was positive, since a cached count can outlive it. If
  // neither a cached count nor the part exists, the count getter throws; a count of 0 gives a null
  // result.
  if (!m_quadraticTerms && getNumberOfQuadraticTerms() > 0 && instanceData.quadraticCoefficients) {
    QuadraticTerms terms;
    // The four arrays grow in step, so position k in each of them describes the same term.
    for (const QuadraticTerm& term : instanceData.quadraticCoefficients->qTerm) {
      terms.termIdx.push_back(term.idx);
      terms.termIdxOne.push_back(term.idxOne);
      terms.termIdxTwo.push_back(term.idxTwo);
      terms.termCoef.push_back(term.coef);
    }
    // Stored only when complete, so an exception in the loop leaves no partial terms behind for
    // later calls.
    m_quadraticTerms = std::move(terms);
  }
  return reach(m_quadraticTerms);
}

}  // namespace qv
