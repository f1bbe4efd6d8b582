/*
 * Checks values as the parser meets them and turns a failure into an exception that carries the
 * scanner's position. The index checks compare with the counts in data_, so its variables,
 * constraints and objectives must be present before an index is checked.
 */
#include "instance_io/GrammarChecks.h"

#include <limits>
#include <string>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance_io/QViLCursor.h"
#include "instance_io/QViLScanner.lex.h"

namespace qv {

void GrammarChecks::fail(std::string_view message) const {
  std::string report(kParserError);
  report.append(message).append(
      makeStringFromInt("\n\nSee line number: ", qvilget_lineno(scanner_)));
  throw ErrorClass(report + "\nThe offending text is: " + qvilget_text(scanner_) + "\n");
}

double GrammarChecks::quoted(char openingQuote, double value, char closingQuote) const {
  if (openingQuote != closingQuote) fail("start and end quotes are not the same");
  return value;
}

// The bounds are tested on the double, because converting one outside the range of int is
// undefined.
int GrammarChecks::integer(double value) const {
  if (value < std::numeric_limits<int>::min() || value > QVINT_MAX) {
    fail("the integer does not fit in 32 bits");
  }
  return static_cast<int>(value);
}

int GrammarChecks::variableIndex(int idx) const {
  if (idx < 0) fail("variable index cannot be negative");
  if (idx >= data_.variables->numberOfVariables) fail("variable index exceeds number of variables");
  return idx;
}

// With 2 constraints and 1 objective, -1 passes as the first objective, while 2 and -2 fail.
int GrammarChecks::rowIndex(int idx) const {
  if (idx >= data_.constraints->numberOfConstraints)
    fail("row index exceeds number of constraints");
  if (objectivePosition(idx) >= data_.objectives->numberOfObjectives) {
    fail("row index exceeds number of objectives");
  }
  return idx;
}

}  // namespace qv
