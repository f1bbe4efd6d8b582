/*
 * Carries a small problem from numbers to QViL text, through a solver, and back from the result
 * document to numbers. qvil() and qvol() write the input, run() and solve() return the document,
 * and reported() and listed() read it. expectFeasible() then measures the returned point against
 * the same Numbers that qvil() wrote, so a test needs only one statement of its problem.
 */
#include "solvers/Problems.h"

#include <algorithm>
#include <cmath>

#include "common/ErrorClass.h"
#include "common/Numbers.h"
#include "instance_io/QViLReader.h"
#include "solvers/RunSolver.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

std::vector<double> numbers(const std::vector<std::string>& texts) {
  std::vector<double> values;
  values.reserve(texts.size());
  for (const std::string& text : texts) values.push_back(qv_strtod(text.c_str(), nullptr));
  return values;
}

}  // namespace

SolverRun run(const std::string& solver, const std::string& qvilText, const std::string& qvolText,
              SolveApproach approach) {
  QViLReader reader;
  // The instance is a bare pointer obtained from the reader, so the reader stays in scope for the
  // whole run. Reading happens outside the try block: QViL text that cannot be read throws to the
  // test and does not become a document.
  QVInstance* instance = reader.readQViL(qvilText);
  SolverRun outcome;
  outcome.output = outputOf([&] {
    // The error is caught inside the captured call, so what the solver printed before it threw
    // still reaches outcome.output.
    try {
      outcome.document = runSolver(solver, qvolText, instance, approach);
    } catch (const ErrorClass& error) {
      // The message of an ErrorClass is itself a result document, which lets reported() read a
      // refusal and a solution alike. Exceptions of other types pass through to the test.
      outcome.document = error.message;
    }
  });
  return outcome;
}

std::string solve(const std::string& solver, const std::string& qvilText,
                  const std::string& qvolText) {
  return run(solver, qvilText, qvolText).document;
}

// Both parts are inserted as they are, so the caller escapes any markup in names and values. An
// empty part leaves out its element, and two empty parts still give a complete document.
std::string qvol(const std::string& solverOptions, const std::string& initialValues) {
  std::string text = "<qvol xmlns=\"urn:quorvane:qv\"><optimization>";
  if (!initialValues.empty()) text += "<variables>" + initialValues + "</variables>";
  if (!solverOptions.empty()) text += solverOptions;
  return text + "</optimization></qvol>";
}

Reported reported(const std::string& document) {
  const XmlDocument result(document);
  // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. Reading
  // goes on after a malformed document.
  EXPECT_TRUE(result.wellFormed()) << document;
  Reported solution;
  solution.generalStatus = result.text("//general/generalStatus/@type");
  solution.generalMessage = result.text("//general/message");
  solution.type = result.text("//solution/status/@type");
  solution.description = result.text("//solution/status/@description");
  solution.values = numbers(result.texts("//variables/values/var"));
  const std::vector<double> objective = numbers(result.texts("//objectives/values/obj"));
  // Only the first objective value is kept. NaN marks its absence and fails any later comparison,
  // where 0 could pass for a real optimum.
  solution.objective = objective.empty() ? QVNaN() : objective.front();
  solution.duals = numbers(result.texts("//dualValues/con"));
  solution.reducedCosts = numbers(result.texts("//variables/other/var"));
  return solution;
}

// Expands the compressed list: an element stands for mult indices, each incr above the one before.
// An element 4 with mult 3 and incr 2 gives 4, 6, 8. Without these attributes, which text()
// reports as "(none)", it gives just the 4.
std::vector<int> listed(const XmlDocument& result, const std::string& list) {
  std::vector<int> indices;
  const std::vector<std::string> firsts = result.texts(list + "/el");
  for (std::size_t k = 0; k < firsts.size(); ++k) {
    // XPath counts from 1, hence k + 1. The parentheses make the position count over the whole
    // list and not within each parent element.
    const std::string el = "(" + list + "/el)[" + std::to_string(k + 1) + "]";
    const std::string mult = result.text(el + "/@mult");
    const std::string incr = result.text(el + "/@incr");
    const int count = mult == "(none)" ? 1 : std::stoi(mult);
    const int step = incr == "(none)" ? 0 : std::stoi(incr);
    for (int i = 0; i < count; ++i) indices.push_back(std::stoi(firsts[k]) + i * step);
  }
  return indices;
}

std::string qvil(const Numbers& problem, bool columnMajor) {
  const auto number = [](double value) { return "\"" + qv_dtoa_format(value) + "\""; };
  Problem text;
  text.variables =
      "<variables numberOfVariables=\"" + std::to_string(problem.columns.size()) + "\">";
  // The coefficients are gathered first because their count stands in the opening tag. Zero costs
  // are left out: costs -1, 0, 2 give a count of 2, with idx 0 and 2.
  std::string costs;
  int costCount = 0;
  for (std::size_t j = 0; j < problem.columns.size(); ++j) {
    const Numbers::Column& column = problem.columns[j];
    text.variables += "<var lb=" + number(column.lower) + " ub=" + number(column.upper) +
                      " type=\"" + column.type + "\"/>";
    if (column.cost != 0) {
      ++costCount;
      costs += "<coef idx=\"" + std::to_string(j) + "\">" + qv_dtoa_format(column.cost) + "</coef>";
    }
  }
  text.variables += "</variables>";
  text.objectives = std::string(R"(<objectives numberOfObjectives="1"><obj maxOrMin=")") +
                    (problem.maximize ? "max" : "min") + "\" numberOfObjCoef=\"" +
                    std::to_string(costCount) + "\">" + costs + "</obj></objectives>";
  if (!problem.rows.empty()) {
    text.constraints =
        "<constraints numberOfConstraints=\"" + std::to_string(problem.rows.size()) + "\">";
    for (const Numbers::Row& row : problem.rows) {
      text.constraints += "<con lb=" + number(row.lower) + " ub=" + number(row.upper) +
                          (row.constant != 0 ? " constant=" + number(row.constant) : "") + "/>";
      text.rows.push_back(row.coefficients);
      // A row given with fewer coefficients than columns is filled with zeros, in the copy only.
      // activity() does no such filling.
      text.rows.back().resize(problem.columns.size());
    }
    text.constraints += "</constraints>";
  }
  return qvil(text, columnMajor);
}

// The row needs at least as many coefficients as x has values, since each is read by index. The
// sum is kept in long double and rounded once at the end, so that rounding here adds little to the
// error being measured.
double activity(const Numbers::Row& row, const std::vector<double>& x) {
  long double sum = row.constant;
  for (std::size_t j = 0; j < x.size(); ++j) {
    sum += static_cast<long double>(row.coefficients[j]) * x[j];
  }
  return static_cast<double>(sum);
}

void expectFeasible(const Numbers& problem, const std::vector<double>& x, double tolerance) {
  ASSERT_EQ(x.size(), problem.columns.size());
  for (std::size_t j = 0; j < x.size(); ++j) {
    const Numbers::Column& column = problem.columns[j];
    // QVDBL_MAX is a finite double that stands for infinity, so isfinite() alone would accept it.
    EXPECT_TRUE(std::isfinite(x[j]) && std::abs(x[j]) < QVDBL_MAX) << "x" << j << " = " << x[j];
    // The slack is absolute up to a bound of size 1 and relative beyond: with tolerance 1e-6, a
    // bound of 0 allows 1e-6 and a bound of 1000 allows 0.001. An infinite bound stays out of
    // reach of every finite value.
    EXPECT_GE(x[j], column.lower - tolerance * std::max(1.0, std::abs(column.lower))) << "x" << j;
    EXPECT_LE(x[j], column.upper + tolerance * std::max(1.0, std::abs(column.upper))) << "x" << j;
    if (column.type != 'C') {
      EXPECT_NEAR(x[j], std::round(x[j]), tolerance) << "x" << j;
    }
  }
  // A row's bound may be missed in proportion to the bound and to the row's largest coefficient,
  // the problem's data, as the program's own measure of a point has it.
  for (std::size_t i = 0; i < problem.rows.size(); ++i) {
    const Numbers::Row& row = problem.rows[i];
    double largest = 0;
    for (const double coefficient : row.coefficients) {
      largest = std::max(largest, std::abs(coefficient));
    }
    // With bound 4 and a largest coefficient of 300, the row may miss its bound by 300 times the
    // tolerance.
    const auto allowed = [&](double bound) {
      return tolerance * std::max({1.0, std::abs(bound), largest});
    };
    EXPECT_GE(activity(row, x), row.lower - allowed(row.lower)) << "row " << i;
    EXPECT_LE(activity(row, x), row.upper + allowed(row.upper)) << "row " << i;
  }
}

}  // namespace qv::test
