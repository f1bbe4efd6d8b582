/*
 * Builds a QViL document by joining the ready-made text parts of a problem around a sparse matrix
 * made from its dense rows. The matrix is compressed by row or by column, and both forms state the
 * same coefficients. The text parts go in as they stand, so they must already be valid markup.
 */
#include "support/QViLProblem.h"

#include "common/Numbers.h"

namespace qv::test {
namespace {

void appendArray(std::string& text, const char* element, const std::vector<double>& values) {
  text.append("<").append(element).append(">");
  for (const double value : values)
    text.append("<el>").append(qv_dtoa_format(value)).append("</el>");
  text.append("</").append(element).append(">");
}

std::string matrixOf(const std::vector<std::vector<double>>& rows, bool columnMajor) {
  // The first row sets the width, so no later row may be shorter.
  const std::size_t columns = rows.empty() ? 0 : rows.front().size();
  const std::size_t lines = columnMajor ? columns : rows.size();
  const std::size_t places = columnMajor ? rows.size() : columns;
  std::vector<double> starts{0};
  std::vector<double> indexes;
  std::vector<double> values;
  for (std::size_t line = 0; line < lines; ++line) {
    for (std::size_t place = 0; place < places; ++place) {
      const double value = columnMajor ? rows[place][line] : rows[line][place];
      if (value == 0) continue;
      indexes.push_back(static_cast<double>(place));
      values.push_back(value);
    }
    // A line without nonzeros repeats the previous start: rows {0, 3}, {0, 0}, {4, 5} give starts
    // 0 1 1 3, indexes 1 0 1 and values 3 4 5.
    starts.push_back(static_cast<double>(values.size()));
  }
  if (values.empty()) return "";
  std::string text =
      "<linearConstraintCoefficients numberOfValues=\"" + std::to_string(values.size()) + "\">";
  appendArray(text, "start", starts);
  appendArray(text, columnMajor ? "rowIdx" : "colIdx", indexes);
  appendArray(text, "value", values);
  return text + "</linearConstraintCoefficients>";
}

}  // namespace

std::string qvil(const Problem& problem, bool columnMajor) {
  return "<qvil xmlns=\"urn:quorvane:qv\"><instanceHeader><name>small</name></instanceHeader>"
         "<instanceData>" +
         problem.variables + problem.objectives + problem.constraints +
         matrixOf(problem.rows, columnMajor) + problem.nonlinearParts + "</instanceData></qvil>";
}

}  // namespace qv::test
