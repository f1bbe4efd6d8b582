#pragma once

#include <string>
#include <vector>

// Small problems written as QViL, and their solution by one solver.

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

/// What a solver gave: its result document, or the error document that it threw, and what it
/// wrote on standard output.
struct SolverRun {
  std::string document;
  std::string output;
};

SolverRun run(const std::string& solver, const std::string& qvilText,
              const std::string& qvolText = "");

/// The document of that run.
std::string solve(const std::string& solver, const std::string& qvilText,
                  const std::string& qvolText = "");

/// A QVoL document that holds these solver options and initial values.
std::string qvol(const std::string& solverOptions, const std::string& initialValues = "");

/// A solution as the result document reports it.
struct Reported {
  std::string generalStatus;
  std::string generalMessage;
  std::string type;
  std::string description;
  std::vector<double> values;
  /// NaN when there is none.
  double objective;
  std::vector<double> duals;
  std::vector<double> reducedCosts;
};

Reported reported(const std::string& document);

}  // namespace qv::test
