#include <cmath>
#include <iostream>
#include <random>

#include "common/Numbers.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "solvers/Feasibility.h"
#include "solvers/Problems.h"
#include "support/TestSupport.h"

// Seeded random small nonlinear programs, judged against a dense grid with every integer value
// enumerated: an optimum is a point of the problem that no point of the grid betters, and an
// infeasible problem has no point on the grid. Some are infeasible or unbounded by construction.

namespace qv::test {
namespace {

/// A random program, its known outcome where it has one by construction.
struct RandomProgram {
  std::string text;
  enum class Built { open, infeasible, unbounded } built = Built::open;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  RandomProgram program() {
    RandomProgram made;
    const int n = pick(1, 2);
    bool allIntegers = true;
    std::string variables;
    for (int j = 0; j < n; ++j) {
      const int lower = pick(-3, 1);
      const bool integer = pick(0, 1) == 1;
      allIntegers = allIntegers && integer;
      variables += "<var" + std::string(integer ? R"( type="I")" : "") + " lb=\"" +
                   std::to_string(lower) + "\" ub=\"" + std::to_string(lower + pick(1, 4)) + "\"/>";
    }
    const int kind = pick(0, 9);
    if (kind == 0) made.built = RandomProgram::Built::infeasible;
    // A free column that only the objective has, and that lowers it without bound.
    if (kind == 1) made.built = RandomProgram::Built::unbounded;
    const int columns = n + (made.built == RandomProgram::Built::unbounded ? 1 : 0);
    if (columns > n) variables += R"(<var lb="-INF"/>)";

    const bool maximize = pick(0, 1) == 1;
    std::string coefficients;
    int count = 0;
    for (int j = 0; j < n; ++j) {
      if (pick(0, 1) == 0) continue;
      coefficients += "<coef idx=\"" + std::to_string(j) + "\">" + number(pick(-2, 2)) + "</coef>";
      ++count;
    }
    if (columns > n) {
      coefficients +=
          "<coef idx=\"" + std::to_string(n) + "\">" + (maximize ? "1" : "-1") + "</coef>";
      ++count;
    }
    const std::string objective = "<objectives numberOfObjectives=\"1\"><obj" +
                                  std::string(maximize ? R"( maxOrMin="max")" : "") +
                                  " constant=\"" + number(pick(-3, 3)) + "\" numberOfObjCoef=\"" +
                                  std::to_string(count) + "\">" + coefficients +
                                  "</obj></objectives>";

    std::string expressions = "<nl idx=\"-1\">" + nonlinearTerm(n) + "</nl>";
    int expressionCount = 1;
    const int m = pick(0, 2) + (made.built == RandomProgram::Built::infeasible ? 1 : 0);
    std::string rows;
    std::vector<std::vector<double>> matrix;
    for (int i = 0; i < m; ++i) {
      std::vector<double> row(columns);
      for (int j = 0; j < n; ++j) row[j] = pick(-2, 2);
      std::string tree = pick(0, 3) == 0 ? constantPart() : nonlinearTerm(n);
      const double constant = pick(0, 1) == 0 ? 0 : pick(-3, 3);
      if (made.built == RandomProgram::Built::infeasible && i == m - 1) {
        // x0^2 + 1 + the constant <= the constant: no point has it.
        tree = R"(<plus><square><variable idx="0"/></square><number value="1"/></plus>)";
        rows += "<con constant=\"" + number(constant) + "\" ub=\"" + number(constant) + "\"/>";
        matrix.emplace_back(columns);
      } else {
        // Bounds about the row's value at a whole point of the box, so that most rows bind.
        const double near = pick(-4, 4);
        const int bounds = pick(0, allIntegers ? 3 : 2);
        if (bounds == 0) {
          rows += "<con constant=\"" + number(constant) + "\" ub=\"" + number(near) + "\"/>";
        } else if (bounds == 1) {
          rows += "<con constant=\"" + number(constant) + "\" lb=\"" + number(near) + "\"/>";
        } else if (bounds == 2) {
          rows += "<con constant=\"" + number(constant) + "\" lb=\"" + number(near - 1) +
                  "\" ub=\"" + number(near + 1) + "\"/>";
        } else {
          rows += "<con constant=\"" + number(constant) + "\" lb=\"" + number(near) + "\" ub=\"" +
                  number(near) + "\"/>";
        }
        matrix.push_back(row);
      }
      expressions += "<nl idx=\"" + std::to_string(i) + "\">" + tree + "</nl>";
      ++expressionCount;
    }
    const std::string constraints = m == 0
                                        ? ""
                                        : "<constraints numberOfConstraints=\"" +
                                              std::to_string(m) + "\">" + rows + "</constraints>";
    made.text = qvil({"<variables numberOfVariables=\"" + std::to_string(columns) + "\">" +
                          variables + "</variables>",
                      objective, constraints, matrix,
                      "<nonlinearExpressions numberOfNonlinearExpressions=\"" +
                          std::to_string(expressionCount) + "\">" + expressions +
                          "</nonlinearExpressions>"});
    return made;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  static std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }

  std::string variable(int n) {
    const int coefficient = pick(0, 2) == 0 ? 2 : 1;
    return "<variable idx=\"" + std::to_string(pick(0, n - 1)) + "\" coef=\"" +
           std::to_string(coefficient) + "\"/>";
  }

  /// Parts whose value is a constant, which Couenne once lost or turned.
  std::string constantPart() {
    switch (pick(0, 3)) {
      case 0:
        return R"(<number value="2"/>)";
      case 1:
        return R"(<abs><number value="-2"/></abs>)";
      case 2:
        return R"(<ln><number value="2"/></ln>)";
      default:
        return R"(<negate><number value="1"/></negate>)";
    }
  }

  /// A sum of one or two terms, convex or not, some linear in disguise, some with constants.
  std::string nonlinearTerm(int n) {
    std::string sum = "<sum>";
    for (int k = pick(1, 2); k > 0; --k) sum += term(n);
    return sum + "</sum>";
  }

  std::string term(int n) {
    const std::string shift = "<number value=\"" + number(pick(-2, 2)) + "\"/>";
    switch (pick(0, 12)) {
      case 0:
        return "<square><minus>" + variable(n) + shift + "</minus></square>";
      case 1:
        return "<sin>" + variable(n) + "</sin>";
      case 2:
        return "<times><number value=\"-1.5\"/><cos>" + variable(n) + "</cos></times>";
      case 3:
        return "<times>" + variable(n) + variable(n) + "</times>";
      case 4:
        return "<exp><times><number value=\"0.5\"/>" + variable(n) + "</times></exp>";
      case 5:
        return "<abs><plus>" + variable(n) + shift + "</plus></abs>";
      case 6:
        // Linear, as Couenne once failed on: a variable alone, negated twice, a number times one.
        return variable(n);
      case 7:
        return "<negate><negate>" + variable(n) + "</negate></negate>";
      case 8:
        return "<square><times><number value=\"0.5\"/>" + variable(n) + "</times></square>";
      case 9:
        return "<times><number value=\"0.7\"/><minus><exp>" + variable(n) +
               "</exp><number value=\"0.25\"/></minus></times>";
      case 10:
        return "<power>" + variable(n) + "<number value=\"3\"/></power>";
      // Functions of a domain that the box lies in. (x^1.5 where x may be negative is left to
      // a test of its own: Bonmin's local solver takes minutes on some rows of it.)
      case 11:
        return "<squareRoot><plus>" + variable(n) + "<number value=\"7\"/></plus></squareRoot>";
      default:
        return "<ln><plus>" + variable(n) + "<number value=\"7\"/></plus></ln>";
    }
  }

  std::mt19937 random_;
};

/// Whether x, within its bounds, meets the rows within 1e-9. A point that misses a row by as much
/// as a solver may (1e-6) can be better than the optimum: sin 2x <= -1 holds then for x some 7e-4
/// off 3 pi / 4.
bool meetsStrictly(QVInstance& instance, std::span<const double> x) {
  const std::span<const double> rows = instance.calculateAllConstraintFunctionValues(x, true);
  const std::span<const double> lower = instance.getConstraintLowerBounds();
  const std::span<const double> upper = instance.getConstraintUpperBounds();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!(rows[i] >= lower[i] - 1e-9 && rows[i] <= upper[i] + 1e-9)) return false;
  }
  return true;
}

/// The best objective, in the sense of a minimization, of the grid points that meet the problem;
/// infinite where none does. A continuous variable takes `steps` + 1 values over its bounds, and
/// one without bounds the value 0.
double bestOnGrid(QVInstance& instance, int steps) {
  const int n = instance.getVariableNumber();
  const std::span<const double> lower = instance.getVariableLowerBounds();
  const std::span<const double> upper = instance.getVariableUpperBounds();
  const std::span<const char> types = instance.getVariableTypes();
  std::vector<std::vector<double>> values(n);
  for (int j = 0; j < n; ++j) {
    if (lower[j] <= -QVDBL_MAX || upper[j] >= QVDBL_MAX) {
      values[j].push_back(0);  // the free column that only the objective has
    } else if (types[j] == 'I') {
      for (double v = lower[j]; v <= upper[j]; ++v) values[j].push_back(v);
    } else {
      for (int k = 0; k <= steps; ++k) {
        values[j].push_back(lower[j] + (upper[j] - lower[j]) * k / steps);
      }
    }
  }
  const double sign = instance.getObjectiveMaxOrMins()[0] == "min" ? 1 : -1;
  double best = INFINITY;
  std::vector<std::size_t> at(n);
  std::vector<double> x(n);
  for (;;) {
    for (int j = 0; j < n; ++j) x[j] = values[j][at[j]];
    if (meetsStrictly(instance, x)) {
      best = std::min(best, sign * instance.calculateAllObjectiveFunctionValues(x, true)[0]);
    }
    int j = 0;
    while (j < n && ++at[j] == values[j].size()) at[j++] = 0;
    if (j == n) return best;
  }
}

TEST(CouenneDifferential, RandomNonlinearProgramsGetNoFalseVerdict) {
  // A run of many programs, on another seed, goes by QV_COUENNE_PROGRAMS and QV_COUENNE_SEED.
  Generator generator(fromEnvironment("QV_COUENNE_SEED", 20261230));
  int right = 0;
  int withoutVerdict = 0;
  const int programs = fromEnvironment("QV_COUENNE_PROGRAMS", 200);
  for (int k = 0; k < programs; ++k) {
    const RandomProgram program = generator.program();
    SCOPED_TRACE("program " + std::to_string(k) + "\n" + program.text);
    const Reported solution = reported(solve("couenne", program.text));
    QViLReader reader;
    QVInstance& instance = *reader.readQViL(program.text);
    const int n = instance.getVariableNumber();
    const double grid = bestOnGrid(
        instance, n - (program.built == RandomProgram::Built::unbounded ? 1 : 0) == 1 ? 2000 : 150);
    if (program.built == RandomProgram::Built::unbounded && grid < INFINITY) {
      // The problem has a point, so it is unbounded: no optimum, nor infeasible.
      EXPECT_NE(solution.type, "optimal");
      EXPECT_NE(solution.type, "infeasible");
      ++(solution.type == "error" ? right : withoutVerdict);
      continue;
    }
    if (program.built == RandomProgram::Built::infeasible) {
      ASSERT_EQ(grid, INFINITY);
    }
    if (solution.type == "infeasible") {
      EXPECT_EQ(grid, INFINITY) << "a point of the grid meets the problem";
      ++right;
    } else if (solution.type == "optimal") {
      ASSERT_EQ(solution.values.size(), static_cast<std::size_t>(instance.getVariableNumber()));
      EXPECT_TRUE(isFeasible(instance, solution.values));
      const double sign = instance.getObjectiveMaxOrMins()[0] == "min" ? 1 : -1;
      const double value = instance.calculateAllObjectiveFunctionValues(solution.values, true)[0];
      EXPECT_NEAR(solution.objective, value, 1e-9 * (1 + std::abs(value)));
      // No point of the grid is better.
      EXPECT_LE(sign * solution.objective, grid + 1e-5 * (1 + std::abs(grid)));
      ++right;
    } else {
      EXPECT_NE(solution.generalStatus, "error") << solution.generalMessage;
      ++withoutVerdict;
    }
  }
  std::cout << programs << " programs: " << right << " right, " << withoutVerdict
            << " without a verdict\n";
}

}  // namespace
}  // namespace qv::test
