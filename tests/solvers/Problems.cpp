#include "solvers/Problems.h"

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "instance_io/QViLReader.h"
#include "solvers/RunSolver.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

void appendArray(std::string& text, const char* element, const std::vector<double>& values) {
  text.append("<").append(element).append(">");
  for (const double value : values)
    text.append("<el>").append(qv_dtoa_format(value)).append("</el>");
  text.append("</").append(element).append(">");
}

std::string matrixOf(const std::vector<std::vector<double>>& rows, bool columnMajor) {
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

std::vector<double> numbers(const std::vector<std::string>& texts) {
  std::vector<double> values;
  values.reserve(texts.size());
  for (const std::string& text : texts) values.push_back(qv_strtod(text.c_str(), nullptr));
  return values;
}

}  // namespace

std::string qvil(const Problem& problem, bool columnMajor) {
  return "<qvil xmlns=\"urn:quorvane:qv\"><instanceHeader><name>small</name></instanceHeader>"
         "<instanceData>" +
         problem.variables + problem.objectives + problem.constraints +
         matrixOf(problem.rows, columnMajor) + problem.nonlinearParts + "</instanceData></qvil>";
}

SolverRun run(const std::string& solver, const std::string& qvilText, const std::string& qvolText) {
  QViLReader reader;
  QVInstance* instance = reader.readQViL(qvilText);
  SolverRun outcome;
  outcome.output = outputOf([&] {
    try {
      outcome.document = runSolver(solver, qvolText, instance);
    } catch (const ErrorClass& error) {
      outcome.document = error.message;
    }
  });
  return outcome;
}

std::string solve(const std::string& solver, const std::string& qvilText,
                  const std::string& qvolText) {
  return run(solver, qvilText, qvolText).document;
}

std::string qvol(const std::string& solverOptions, const std::string& initialValues) {
  std::string text = "<qvol xmlns=\"urn:quorvane:qv\"><optimization>";
  if (!initialValues.empty()) text += "<variables>" + initialValues + "</variables>";
  if (!solverOptions.empty()) text += solverOptions;
  return text + "</optimization></qvol>";
}

Reported reported(const std::string& document) {
  const XmlDocument result(document);
  EXPECT_TRUE(result.wellFormed()) << document;
  Reported solution;
  solution.generalStatus = result.text("//general/generalStatus/@type");
  solution.generalMessage = result.text("//general/message");
  solution.type = result.text("//solution/status/@type");
  solution.description = result.text("//solution/status/@description");
  solution.values = numbers(result.texts("//variables/values/var"));
  const std::vector<double> objective = numbers(result.texts("//objectives/values/obj"));
  solution.objective = objective.empty() ? QVNaN() : objective.front();
  solution.duals = numbers(result.texts("//dualValues/con"));
  solution.reducedCosts = numbers(result.texts("//variables/other/var"));
  return solution;
}

}  // namespace qv::test
