#pragma once

#include <string>
#include <vector>

#include "support/QViLProblem.h"

// The solution of small problems by one solver.

namespace qv::test {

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
