/*
 * Makes the inputs of the benchmarks from a size n alone: model documents assembled as text, and a
 * result and an option object filled through their setters. The texts are built piece by piece and
 * then put into one common frame. Random figures come from generators that are created in each
 * call with constant seeds, so the same n gives the same data in every run and timings stay
 * comparable. The result and the options share one basis pattern, in which every fourth variable
 * is basic.
 */
#include "bench/Problems.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "common/Numbers.h"

namespace qv::bench {
namespace {

// linearProgramText draws this many different rows for each column, so it needs n / 4 >= 5, that
// is n >= 20; with fewer rows its search for a new one would never end.
constexpr int kRowsPerColumn = 5;

/// Values with four decimals, like data that a user types or exports.
class Values {
 public:
  // Scaling, rounding and scaling back keeps four decimals: 3.14159 becomes 31415.9, then 31416,
  // then 3.1416. The result lies between 1 and 9, so it is never zero and its negation is always
  // negative.
  double next() { return std::round(uniform_(engine_) * 1e4) / 1e4; }

 private:
  std::mt19937 engine_{20261229};
  std::uniform_real_distribution<double> uniform_{1, 9};
};

// The parts are views, often of std::to_string temporaries. These live until the end of the
// calling statement, which is long enough because the text is copied here.
void append(std::string& text, std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) text += part;
}

void appendVariable(std::string& text, int j) {
  text += "<variable idx=\"";
  appendNumber(text, j);
  text += "\"/>";
}

std::string document(const std::string& data) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvil xmlns=\"urn:quorvane:qv\">\n"
         "<instanceData>\n" +
         data + "</instanceData>\n</qvil>\n";
}

}  // namespace

void atEverySize(benchmark::internal::Benchmark* benchmark) {
  for (const int n : {1'000, 10'000, 100'000}) benchmark->Arg(n);
  benchmark->Unit(benchmark::kMillisecond);
}

std::string linearProgramText(int n) {
  const int m = n / 4;
  Values values;
  // The rows have an engine of their own, so drawing more or fewer values leaves the sparsity
  // pattern as it is.
  std::mt19937 engine(7);
  std::uniform_int_distribution<int> row(0, m - 1);

  std::string text = "<variables numberOfVariables=\"" + std::to_string(n) + "\">\n";
  for (int j = 0; j < n; ++j) append(text, {"<var name=\"C", std::to_string(j), "\"/>\n"});
  append(text, {"</variables>\n<objectives numberOfObjectives=\"1\">\n<obj numberOfObjCoef=\"",
                std::to_string(n), "\">\n"});
  for (int j = 0; j < n; ++j) {
    append(text, {"<coef idx=\"", std::to_string(j), "\">"});
    // Columns 0, 50, 100, ... get a negative coefficient, 20 of them when n is 1,000; the others
    // are positive.
    appendNumber(text, j % 50 == 0 ? -values.next() : values.next());
    text += "</coef>\n";
  }
  append(text, {"</obj>\n</objectives>\n<constraints numberOfConstraints=\"", std::to_string(m),
                "\">\n"});
  for (int i = 0; i < m; ++i)
    append(text, {"<con name=\"R", std::to_string(i), "\" ub=\"10\"/>\n"});

  // The document lists starts, rows and values one after the other, but they arise together column
  // by column, so each grows in its own string until the end.
  std::string starts;
  std::string rows;
  std::string coefficients;
  for (int j = 0; j < n; ++j) {
    append(starts, {"<el>", std::to_string(j * kRowsPerColumn), "</el>"});
    std::vector<int> column;
    // A row that the column already has is drawn again, so that no entry occurs twice.
    while (sizeOf(column) < kRowsPerColumn) {
      const int i = row(engine);
      if (std::find(column.begin(), column.end(), i) == column.end()) column.push_back(i);
    }
    std::sort(column.begin(), column.end());
    for (const int i : column) {
      append(rows, {"<el>", std::to_string(i), "</el>"});
      coefficients += "<el>";
      appendNumber(coefficients, values.next());
      coefficients += "</el>";
    }
  }
  // The start after the last column closes it and equals the number of values: for n = 1,000 there
  // are 1,001 starts, from 0 to 5,000.
  append(starts, {"<el>", std::to_string(n * kRowsPerColumn), "</el>"});
  append(text,
         {"</constraints>\n<linearConstraintCoefficients numberOfValues=\"",
          std::to_string(n * kRowsPerColumn), "\">\n<start>", starts, "</start>\n<rowIdx>", rows,
          "</rowIdx>\n<value>", coefficients, "</value>\n</linearConstraintCoefficients>\n"});
  return document(text);
}

std::string chainedProblemText(int n) {
  // Each row joins neighbours i and i + 1, so the last row, n - 2, ends at variable n - 1. With
  // the objective, at index -1, this makes m + 1 = n expressions.
  const int m = n - 1;
  std::string text = "<variables numberOfVariables=\"" + std::to_string(n) +
                     "\">\n<var lb=\"-3\" ub=\"3\" mult=\"" + std::to_string(n) +
                     "\"/>\n</variables>\n<objectives numberOfObjectives=\"1\">\n<obj/>\n"
                     "</objectives>\n<constraints numberOfConstraints=\"" +
                     std::to_string(m) + "\">\n<con ub=\"3\" mult=\"" + std::to_string(m) +
                     "\"/>\n</constraints>\n<nonlinearExpressions numberOfNonlinearExpressions=\"" +
                     std::to_string(m + 1) + "\">\n<nl idx=\"-1\"><sum>\n";
  // All terms are children of a single sum, so the tree grows wide with n but not deep. With x[i]
  // = 2 and x[i+1] = 3 a term is 100 (4 - 3)^2 + (2 - 1)^2 = 101.
  for (int i = 0; i < m; ++i) {
    text += "<plus><times><number value=\"100\"/><square><minus><square>";
    appendVariable(text, i);
    text += "</square>";
    appendVariable(text, i + 1);
    text += "</minus></square></times><square><minus>";
    appendVariable(text, i);
    text += "<number value=\"1\"/></minus></square></plus>\n";
  }
  text += "</sum></nl>\n";
  for (int i = 0; i < m; ++i) {
    append(text, {"<nl idx=\"", std::to_string(i), "\"><plus><times><square>"});
    appendVariable(text, i);
    text += "</square>";
    appendVariable(text, i + 1);
    text += "</times><sin><minus>";
    appendVariable(text, i);
    appendVariable(text, i + 1);
    text += "</minus></sin></plus></nl>\n";
  }
  text += "</nonlinearExpressions>\n";
  return document(text);
}

std::string nestedProblemText(int n) {
  std::string text =
      "<variables numberOfVariables=\"" + std::to_string(n) +
      "\">\n<var lb=\"-3\" ub=\"3\" mult=\"" + std::to_string(n) +
      "\"/>\n</variables>\n<constraints numberOfConstraints=\"1\">\n<con ub=\"1\"/>\n"
      "</constraints>\n<nonlinearExpressions numberOfNonlinearExpressions=\"1\">\n"
      "<nl idx=\"0\">";
  // Opens the levels from the outside in. For n = 3 the text is plus, x2, sin, plus, x1, sin, x0
  // and then the closing tags, a tree 2n - 1 = 5 nodes deep. The loop after x0 has to run equally
  // often, or the tags would not match.
  for (int k = n - 1; k > 0; --k) {
    text += "<plus>";
    appendVariable(text, k);
    text += "<sin>";
  }
  appendVariable(text, 0);
  for (int k = n - 1; k > 0; --k) text += "</sin></plus>";
  text += "</nl>\n</nonlinearExpressions>\n";
  return document(text);
}

QVResult linearResult(int n) {
  const int m = n / 4;
  Values values;
  std::vector<double> x(n);
  std::vector<double> duals(m);
  std::vector<int> indexes(n);
  std::vector<std::string> reducedCosts(n);
  std::vector<int> basic;
  std::vector<int> atLower;
  for (int j = 0; j < n; ++j) {
    // When n is a multiple of 4, as in atEverySize, this gives exactly m basic variables, one for
    // each constraint. Basic ones have a nonzero value and reduced cost 0; the others are at 0
    // with a positive reduced cost.
    const bool inBasis = j % 4 == 0;
    x[j] = inBasis ? values.next() : 0;
    indexes[j] = j;
    reducedCosts[j] = inBasis ? "0" : qv_dtoa_format(values.next());
    (inBasis ? basic : atLower).push_back(j);
  }
  for (double& dual : duals) dual = -values.next();
  // Drawn independently of x and merely scaled with n; it is not the objective at that point.
  const double objective[] = {values.next() * n};

  QVResult result;
  // The setters run from left to right and stop at the first that returns false. The check below
  // then throws, so that no benchmark times a document with parts missing.
  const bool built =
      result.setGeneralStatusType("normal") && result.setSolverInvoked("clp") &&
      result.setVariableNumber(n) && result.setObjectiveNumber(1) &&
      result.setConstraintNumber(m) && result.setSolutionNumber(1) &&
      result.setSolutionStatus(0, "optimal", "") && result.setPrimalVariableValuesDense(0, x) &&
      result.setObjectiveValuesDense(0, objective) && result.setDualVariableValuesDense(0, duals) &&
      result.setNumberOfOtherVariableResults(0, 1) &&
      result.setAnOtherVariableResultSparse(0, 0, "reduced costs", "", "the variable reduced costs",
                                            indexes, reducedCosts, n) &&
      result.setBasisStatus(0, ObjectKind::variables, BasisStatusCode::basic, basic) &&
      result.setBasisStatus(0, ObjectKind::variables, BasisStatusCode::atLower, atLower);
  if (!built) throw ErrorClass("the result of the benchmark was refused");
  return result;
}

QVOption warmStart(int n) {
  const int m = n / 4;
  Values values;
  std::vector<int> variables(n);
  std::vector<double> x(n);
  std::vector<std::string> names(n);
  std::vector<int> basic;
  std::vector<int> atLower;
  for (int j = 0; j < n; ++j) {
    variables[j] = j;
    // Same basis pattern as in linearResult, but the values differ after the first, since no
    // reduced costs are drawn in between.
    x[j] = j % 4 == 0 ? values.next() : 0;
    names[j] = "x" + std::to_string(j);
    (j % 4 == 0 ? basic : atLower).push_back(j);
  }
  std::vector<int> constraints(m);
  std::vector<double> lower(m);
  std::vector<double> upper(m);
  for (int i = 0; i < m; ++i) {
    constraints[i] = i;
    // Opposite signs keep each lower value below its upper one.
    lower[i] = -values.next();
    upper[i] = values.next();
  }

  QVOption option;
  // The counts are set before the arrays that have those lengths. The duals get m empty names,
  // while the variables have real ones.
  const bool built =
      option.setNumberOfVariables(n) && option.setNumberOfConstraints(m) &&
      option.setInitVarValues(n, variables, x, names) &&
      option.setInitDualValues(m, constraints, lower, upper, std::vector<std::string>(m)) &&
      option.setInitBasisStatus(ObjectKind::variables, BasisStatusCode::basic, basic) &&
      option.setInitBasisStatus(ObjectKind::variables, BasisStatusCode::atLower, atLower) &&
      option.setAnotherSolverOption("primalTolerance", "1e-9", "clp", "", "double", "") &&
      option.setAnotherSolverOption("maxIterations", "100000", "clp", "", "integer", "");
  if (!built) throw ErrorClass("the options of the benchmark were refused");
  return option;
}

}  // namespace qv::bench
