/*
 * Converts in two steps: the constructor reads the whole file into an MpsReader, and
 * createQVInstance copies its columns, objective, rows and matrix into a new instance and then
 * drops the reader. The functions that fill a list set its length before they add the entries.
 */
#include "instance_io/QVmps2qvil.h"

#include <numeric>

#include "instance/QVInstance.h"
#include "instance_io/Limits.h"
#include "instance_io/MpsReader.h"

namespace qv {
namespace {

template <class T>
Array<T> copyOf(const T* elements, int count) {
  // The pointer must lead to at least count elements; the copy does not depend on the reader,
  // which is dropped later.
  return std::vector<T>(elements, elements + count);
}

void addVariables(const MpsReader& mps, QVInstance& instance) {
  instance.setVariableNumber(mps.getNumCols());
  for (int j = 0; j < mps.getNumCols(); ++j) {
    instance.addVariable(j, mps.columnName(j), mps.getColLower()[j], mps.getColUpper()[j],
                         mps.columnType(j));
  }
}

void addObjective(const MpsReader& mps, QVInstance& instance) {
  SparseVector coefficients(mps.getNumCols());
  // Every column gets an entry, those with coefficient 0 too: 3 columns give the indexes 0, 1, 2.
  std::iota(coefficients.indexes.begin(), coefficients.indexes.end(), 0);
  std::copy_n(mps.getObjCoefficients(), mps.getNumCols(), coefficients.values.begin());
  instance.setObjectiveNumber(1);
  instance.addObjective(-1, mps.getObjectiveName(), mps.maximizes() ? "max" : "min",
                        mps.objectiveOffset(), 1, coefficients);
}

void addConstraints(const MpsReader& mps, QVInstance& instance) {
  instance.setConstraintNumber(mps.getNumRows());
  for (int i = 0; i < mps.getNumRows(); ++i) {
    instance.addConstraint(i, mps.rowName(i), mps.getRowLower()[i], mps.getRowUpper()[i], 0);
  }
}

void addMatrix(const MpsReader& mps, QVInstance& instance) {
  // The reader builds its matrix in one go, so there are no gaps between the columns.
  const CoinPackedMatrix& matrix = *mps.getMatrixByCol();
  const int columns = mps.getNumCols();
  const int count = matrix.getNumElements();
  // With no elements the last position passed below, count - 1, would be negative.
  if (count == 0) return;
  // The positions are inclusive: with 3 columns and 5 elements, the values and row indexes run
  // from 0 to 4, and the starts, one more than the columns, from 0 to 3.
  instance.setLinearConstraintCoefficients(count, true, copyOf(matrix.getElements(), count), 0,
                                           count - 1, copyOf(matrix.getIndices(), count), 0,
                                           count - 1, copyOf(matrix.getVectorStarts(), columns + 1),
                                           0, columns);
}

}  // namespace

QVmps2qvil::QVmps2qvil(const std::string& fileName) {
  reportingLackOfMemory("read the MPS file " + fileName,
                        [&] { mpsReader_ = std::make_unique<MpsReader>(fileName); });
}

QVmps2qvil::~QVmps2qvil() = default;

void QVmps2qvil::requireOpens(const std::string& fileName) { MpsReader::requireOpens(fileName); }

bool QVmps2qvil::createQVInstance() {
  // The reader is gone after a successful call, so another call leaves the instance as it is.
  if (!mpsReader_) return true;
  reportingLackOfMemory("convert the MPS file", [&] {
    instance = std::make_unique<QVInstance>();
    instance->setInstanceName(mpsReader_->getProblemName());
    addVariables(*mpsReader_, *instance);
    addObjective(*mpsReader_, *instance);
    addConstraints(*mpsReader_, *instance);
    addMatrix(*mpsReader_, *instance);
  });
  mpsReader_.reset();  // its memory is better spent on solving
  return true;
}

}  // namespace qv
