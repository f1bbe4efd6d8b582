#pragma once

#include <string>
#include <vector>

// Small problems written as QViL text.

namespace qv::test {

/// The parts of a QViL document. The linear coefficients are given by rows, densely, and are
/// written in either major.
struct Problem {
  std::string variables;
  std::string objectives;
  std::string constraints;
  std::vector<std::vector<double>> rows;
  /// Quadratic coefficients and nonlinear expressions, as they stand in the document.
  std::string nonlinearParts;
};

std::string qvil(const Problem& problem, bool columnMajor = false);

}  // namespace qv::test
