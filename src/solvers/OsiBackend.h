#pragma once

#include <CoinPackedVector.hpp>
#include <cstddef>
#include <vector>

#include "common/Numbers.h"
#include "solvers/LinearBackend.h"

namespace qv {

/// The count values that an Osi getter points to, or as many zeros when it has none.
inline std::vector<double> copyOf(const double* values, int count) {
  return values ? std::vector<double>(values, values + count) : std::vector<double>(count);
}

/// What the libraries with an Osi interface have in common: loading and settings.
template <class Interface>
class OsiBackend : public LinearBackend {
 public:
  explicit OsiBackend(const LinearProblem& problem) : problem(problem) {
    osiSolver.loadProblem(problem.packedMatrix, problem.columnLower.data(),
                          problem.columnUpper.data(), problem.objective.data(),
                          problem.rowLower.data(), problem.rowUpper.data());
    osiSolver.setObjSense(problem.sense);
    for (const int column : problem.integerColumns) osiSolver.setInteger(column);
  }

  void setHintParam(OsiHintParam key, bool yes, OsiHintStrength strength) override {
    osiSolver.setHintParam(key, yes, strength, nullptr);
  }
  void setStrParam(OsiStrParam key, const std::string& value) override {
    osiSolver.setStrParam(key, value);
  }
  void setDblParam(OsiDblParam key, double value) override { osiSolver.setDblParam(key, value); }
  void setIntParam(OsiIntParam key, int value) override { osiSolver.setIntParam(key, value); }
  void setColSolution(std::span<const double> start) override {
    osiSolver.setColSolution(start.data());
  }

 protected:
  /// Makes each ranged row two rows with one bound each, for a library that mishandles ranges and
  /// reports no prices, so that the further rows show nowhere.
  void splitRangedRows() {
    std::vector<int> ranged;
    for (int i = 0; i < problem.rowCount(); ++i) {
      const double lower = problem.rowLower[i];
      const double upper = problem.rowUpper[i];
      if (lower != upper && lower > -QVDBL_MAX && upper < QVDBL_MAX) ranged.push_back(i);
    }
    if (ranged.empty()) return;  // spares a copy of the whole matrix by rows
    // A copy: adding rows invalidates the library's own.
    const CoinPackedMatrix byRow = *osiSolver.getMatrixByRow();
    for (const int i : ranged) {
      osiSolver.setRowLower(i, -QVDBL_MAX);
      osiSolver.addRow(byRow.getVector(i), problem.rowLower[i], QVDBL_MAX);
    }
  }

  /// Empties each row without bounds, which holds nothing back, for a library that mishandles such
  /// rows and reports no prices. The rows stay, empty, after the others, so that none is missing.
  void emptyFreeRows() {
    std::vector<int> free;
    for (int i = 0; i < problem.rowCount(); ++i) {
      if (problem.rowLower[i] <= -QVDBL_MAX && problem.rowUpper[i] >= QVDBL_MAX) free.push_back(i);
    }
    if (free.empty()) return;
    osiSolver.deleteRows(static_cast<int>(free.size()), free.data());
    for (std::size_t k = 0; k < free.size(); ++k) {
      osiSolver.addRow(CoinPackedVector(), -QVDBL_MAX, QVDBL_MAX);
    }
  }

  const LinearProblem& problem;
  Interface osiSolver;
};

}  // namespace qv
