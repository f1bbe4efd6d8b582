// Small linear and integer problems solved as a user runs them: through the program, on every
// solver that takes them, in the sense that they are written.

#include <sstream>

#include "app/ProgramFixture.h"
#include "support/QViLProblem.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using SolvedProblems = ProgramFixture;

/// A problem with a dense matrix.
struct DenseProblem {
  // Written into the document as it stands: "max" or "min".
  std::string maxOrMin;
  // One for each variable, in the same order; nothing here checks that the lengths agree.
  std::vector<double> costs;
  /// The attributes of each variable, such as `type="I" ub="10"`.
  std::vector<std::string> variables;
  /// The attributes of each row, such as `lb="2.5"`.
  std::vector<std::string> rows;
  /// Row by row.
  std::vector<std::vector<double>> matrix;

  // Gives the problem as a qvil document. The counts in the attributes come from the vectors'
  // sizes, so a case only lists its data and cannot contradict itself there.
  std::string qvil() const {
    Problem problem;
    problem.variables =
        R"(<variables numberOfVariables=")" + std::to_string(variables.size()) + R"(">)";
    for (const std::string& attributes : variables)
      problem.variables += "<var " + attributes + "/>";
    problem.variables += "</variables>";
    std::ostringstream objective;
    // The stream prints six significant digits, which is exact for the small whole costs used
    // here.
    objective << R"(<objectives numberOfObjectives="1"><obj maxOrMin=")" << maxOrMin
              << R"(" numberOfObjCoef=")" << costs.size() << R"(">)";
    for (std::size_t j = 0; j < costs.size(); ++j) {
      objective << R"(<coef idx=")" << j << R"(">)" << costs[j] << "</coef>";
    }
    problem.objectives = objective.str() + "</obj></objectives>";
    problem.constraints =
        R"(<constraints numberOfConstraints=")" + std::to_string(rows.size()) + R"(">)";
    for (const std::string& attributes : rows) problem.constraints += "<con " + attributes + "/>";
    problem.constraints += "</constraints>";
    // Needs one inner vector for each entry of rows, each as long as variables.
    problem.rows = matrix;
    // The qualifier is needed: inside the struct, plain qvil means this method.
    return test::qvil(problem, true);
  }
};

struct Case {
  // Only a label for the trace when a check fails; nothing is compared with it.
  std::string fault;
  DenseProblem problem;
  std::vector<std::string> solvers;
  std::string status;
  // In the sense of the problem as written. The first case maximizes -x - y with x + y at least
  // 2.5; whole numbers need a sum of 3, so the answer is -3, not 3.
  double objective;
};

// The expected values can be worked out by hand. In the second case the row allows x + y up to 5,
// so y = 4 and x = 1 give 9, the third variable adds 1 and the fourth, at -1 with cost -3, adds 3:
// 13 in all. In the one after preprocessing, z = 0 leaves 4y between 11 and 13, so y = 3, and 6x
// at most 18, so x = 3: -12 + 3 = -9.
TEST_F(SolvedProblems, ReachTheirKnownStatusAndObjective) {
  // The last case tells rounding from a real bound: taken literally, 3.0000000000000004 would push
  // the whole-number sum up to 4, while the expected objective is 3.
  for (const Case& example : std::vector<Case>{
           {"SYMPHONY, asked to maximize, stopped at the minimum and called it optimal",
            {"max",
             {-1, -1},
             {R"(type="I" ub="10")", R"(type="I" ub="10")"},
             {R"(lb="2.5")"},
             {{1, 1}}},
            {"symphony", "cbc"},
            "optimal",
            -3},
           {"SYMPHONY divided by zero on integers between 0 and 1, or -1 and 0, in no row",
            {"max",
             {1, 2, 1, -3},
             {R"(type="I" ub="4")", R"(type="I" ub="4")", R"(type="I" ub="1")",
              R"(type="I" lb="-1" ub="0")"},
             {R"(ub="5.5")"},
             {{1, 1, 0, 0}}},
            {"symphony", "cbc"},
            "optimal",
            13},
           {"Cbc's cuts removed the optimum of a row of integers with a fractional bound",
            {"min",
             {5, 7, 1, 8},
             std::vector<std::string>(4, R"(type="I" ub="4")"),
             {R"(lb="25.5" ub="28")", R"(ub="12")"},
             {{1, 5, 5, 5}, {0, -5, 5, 0}}},
            {"cbc", "symphony"},
            "optimal",
            22},
           {"SYMPHONY called a worse point optimal on rows of integers with fractional bounds",
            {"min",
             {-2, -9, 6, 1},
             {R"(type="I" lb="-1" ub="4")", R"(type="I" ub="4")", R"(type="I" ub="4")",
              R"(type="I" lb="-1" ub="4")"},
             {R"(lb="2.5" ub="5")", R"(lb="-3.5" ub="-1")", R"(ub="4")", R"(ub="44")"},
             {{0, 0, 1, 0}, {0, -5, 3, 2}, {0, 0, 1, 0}, {2, 4, 6, 0}}},
            {"cbc", "symphony"},
            "optimal",
            -22},
           {"Cbc's preprocessing removed the optimum of a small integer program",
            {"min",
             {-4, 1, 4},
             std::vector<std::string>(3, R"(type="I" ub="4")"),
             {R"(ub="18")", R"(lb="11" ub="13")"},
             {{6, 0, -5}, {0, 4, 9}}},
            {"cbc", "symphony"},
            "optimal",
            -9},
           {"SYMPHONY called a point outside a ranged row optimal",
            {"min",
             {7, 5, 6, 9},
             {R"(type="I" lb="-1" ub="4")", R"(type="I" ub="4")", R"(type="I" ub="4")",
              R"(lb="-1" ub="4")"},
             {R"(lb="5")", R"(lb="2.5" ub="5")", R"(lb="-4")", R"(lb="-1.5" ub="1")"},
             {{7, -5, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, -1}, {0, 5, 0, 0}}},
            {"cbc", "symphony"},
            "optimal",
            29.5},
           {"Cbc's probing removed the optimum of a ranged row with a continuous variable",
            {"min",
             {-9, -2, 4, -5, 7},
             {R"(type="I" ub="4")", R"(type="I" ub="4")", R"(type="I" ub="4")",
              R"(type="I" ub="4")", R"(ub="4")"},
             {R"(ub="-2")", R"(lb="-4.5" ub="-2")"},
             {{-5, 0, 1, 0, 0}, {1, -5, 4, 9, 3}}},
            {"cbc", "symphony"},
            "optimal",
            -47},
           {"a bound a rounding error above a whole number is that number",
            {"min",
             {1, 1},
             std::vector<std::string>(2, R"(type="I" ub="10")"),
             {R"(lb="3.0000000000000004")"},
             {{1, 1}}},
            {"cbc", "symphony"},
            "optimal",
            3},
       }) {
    directory.write("problem.qvil", example.problem.qvil());
    // Every solver named must reach the same status and objective, so a wrong answer from one
    // cannot hide behind the other.
    for (const std::string& solver : example.solvers) {
      SCOPED_TRACE(example.fault + ", " + solver);
      const Outcome outcome = run({"-qvil", "problem.qvil", "-solver", solver});
      const XmlDocument result(outcome.result());
      // Ends the whole test, later cases included, because the checks below need a readable
      // document; those only record a failure and go on.
      ASSERT_TRUE(result.wellFormed()) << outcome.output;
      EXPECT_EQ(result.text("//solution/status/@type"), example.status);
      EXPECT_NEAR(objectiveOf(outcome.result()), example.objective, 1e-6);
    }
  }
}

}  // namespace
}  // namespace qv::test
