/*
 * Runs the program on the example models and compares the solver, status, objective and variable
 * values in its result with known answers. One test passes no solver on the command line, one
 * repeats the model files with Couenne, and one looks at what the solver prints ahead of the
 * result.
 */
#include "app/ProgramFixture.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

using Examples = ProgramFixture;

TEST_F(Examples, HaveTheAnswersThatTheyState) {
  struct Example {
    Arguments arguments;
    std::string solver;
    double objective;
    std::vector<double> values;
  };
  // No -solver argument is passed, so which solver answers is part of what a row checks.
  for (const Example& example : std::vector<Example>{
           {{"-qvil", "examples/lp.qvil"}, "clp", 32.5, {3.5, 3.75}},
           {{"-qvil", "examples/mip.qvil"}, "cbc", 21.5, {1, 0, 1, 1}},
           {{"-qvil", "examples/qp.qvil"}, "Ipopt", 1.75, {0.75, 0.25}},
           {{"-qvil", "examples/nlp.qvil"}, "Ipopt", 48, {4, 2}},
           {{"-qvil", "examples/minlp.qvil"}, "Bonmin", 22.25, {4, 2.5}},
           {{"-mps", "examples/diet.mps"}, "clp", 9, {3, 1}},
           {{"-nl", "examples/disc.nl"}, "Ipopt", 25, {3, 4}},
           {{"-config", "examples/nlp.config"}, "Ipopt", 48, {4, 2}},
       }) {
    const Outcome outcome = run(example.arguments);
    SCOPED_TRACE(example.arguments[1] + "\n" + outcome.output);
    EXPECT_EQ(outcome.status, 0);

    const XmlDocument result(outcome.result());
    EXPECT_THAT(result.text("//solverInvoked"), testing::HasSubstr(example.solver));
    EXPECT_THAT(result.text("//solution/status/@type"),
                testing::AnyOf("optimal", "locallyOptimal"));
    EXPECT_NEAR(objectiveOf(outcome.result()), example.objective, 1e-5);
    std::vector<double> values;
    for (const std::string& value : result.texts("//variables/values/var")) {
      values.push_back(std::stod(value));
    }
    // Pointwise also fails when the lengths differ, so a missing or an extra variable is noticed.
    EXPECT_THAT(values, testing::Pointwise(testing::DoubleNear(1e-5), example.values));
  }
}

TEST_F(Examples, HaveTheirOptimaProvedByCouenne) {
  for (const auto& [arguments, objective] : std::vector<std::pair<Arguments, double>>{
           {{"-qvil", "examples/lp.qvil"}, 32.5},
           {{"-qvil", "examples/mip.qvil"}, 21.5},
           {{"-qvil", "examples/qp.qvil"}, 1.75},
           {{"-qvil", "examples/nlp.qvil"}, 48},
           {{"-qvil", "examples/minlp.qvil"}, 22.25},
           {{"-mps", "examples/diet.mps"}, 9},
           {{"-nl", "examples/disc.nl"}, 25},
       }) {
    // The pair is const, so the solver is appended to a copy.
    Arguments withCouenne = arguments;
    withCouenne.insert(withCouenne.end(), {"-solver", "couenne"});
    const Outcome outcome = run(withCouenne);
    SCOPED_TRACE(arguments[1] + "\n" + outcome.output);
    const XmlDocument result(outcome.result());
    EXPECT_EQ(result.text("//solverInvoked"), "Varnex Couenne");
    // Couenne searches globally, so "locallyOptimal", which the test above accepts, is not enough
    // here.
    EXPECT_EQ(result.text("//solution/status/@type"), "optimal");
    // The tolerance is relative, 4.8e-5 for 48 and 1.75e-6 for 1.75, which works because the
    // objectives are above zero.
    EXPECT_NEAR(objectiveOf(outcome.result()), objective, 1e-6 * objective);
  }
}

TEST_F(Examples, TheOptionFileReachesTheSolverWhoseLogComesBeforeTheResult) {
  const std::string output = run({"-config", "examples/nlp.config"}).output;
  // For a missing log, find returns npos, the largest value, and the comparison fails.
  EXPECT_LT(output.find("Number of Iterations"), output.find("<?xml"));
  // The objective at the starting point (5, 5).
  EXPECT_THAT(output, testing::HasSubstr("1.2500000e+02"));
}

}  // namespace
}  // namespace qv::test
