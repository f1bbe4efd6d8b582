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

class XmlDocument;

/// The indices of a basis status list of the result, such as "//constraints/basisStatus/atUpper".
std::vector<int> listed(const XmlDocument& result, const std::string& list);

/// A linear or integer problem given by its numbers. An infinite bound is QVDBL_MAX or its
/// negative.
struct Numbers {
  struct Column {
    double lower = 0;
    double upper = 1.7976931348623157e308;
    char type = 'C';
    double cost = 0;
  };
  struct Row {
    double lower = -1.7976931348623157e308;
    double upper = 1.7976931348623157e308;
    /// One for each column.
    std::vector<double> coefficients;
    /// Added to the row's terms, as a row's constant in QViL.
    double constant = 0;
  };
  std::vector<Column> columns;
  std::vector<Row> rows;
  bool maximize = false;
};

std::string qvil(const Numbers& problem, bool columnMajor = false);

/// The activity of the row at x, its constant included.
double activity(const Numbers::Row& row, const std::vector<double>& x);

/// Expects x to be finite and to meet the bounds, the rows and the integers of the problem,
/// within the tolerance, relative to a bound beyond 1.
void expectFeasible(const Numbers& problem, const std::vector<double>& x, double tolerance);

}  // namespace qv::test
