#include <cmath>
#include <limits>

#include "instance_io/QViLReader.h"
#include "solvers/Feasibility.h"
#include "solvers/Problems.h"
#include "solvers/linear/LinearBackend.h"
#include "support/TestSupport.h"

// The one test of whether a point meets a problem, on the linear problem that the libraries get
// and on the instance itself.

namespace qv::test {
namespace {

constexpr double kInf = 1.7976931348623157e308;

/// -5 <= x0 - x1 <= 48 and 1e6 x0 - 1e6 x2 >= 0, with x0 in [0, 1e12], x1 free, x2 in
/// [-1, 1e6] and x3 integer in [0, 10].
const Numbers kProblem = {
    {{0, 1e12, 'C', 0}, {-kInf, kInf, 'C', 0}, {-1, 1e6, 'C', 0}, {0, 10, 'I', 0}},
    {{-5, 48, {1, -1, 0, 0}}, {0, kInf, {1e6, 0, -1e6, 0}}}};

struct Case {
  const char* name;
  std::vector<double> x;
  bool feasible;
};

const Case kCases[] = {
    {"inside", {10, 5, 3, 4}, true},
    {"at the bounds", {0, 5, 0, 10}, true},
    // Far out, the row x0 - x1 <= 48 met exactly, and missed by 0.001: its terms are 3e11, its
    // bound 48.
    {"far out, on the row", {3e11 + 48, 3e11, 0, 0}, true},
    {"far out, missing the row", {3e11 + 48.001, 3e11, 0, 0}, false},
    {"missing a bound of 48 by less than its share", {148.00004, 100, 0, 0}, true},
    {"missing a row's bound of 0 by its coefficient's share", {1, 1, 1 + 1e-9, 0}, true},
    {"missing a row's bound of 0 beyond it", {1, 1, 1 + 1e-5, 0}, false},
    {"missing a column's bound of 1e6 by 0.5", {1e6 + 1, 1e6, 1e6 + 0.5, 0}, true},
    {"missing a column's bound of 1e6 by 2", {1e6 + 2, 1e6, 1e6 + 2, 0}, false},
    {"missing a column's bound of 0 by 1e-7", {-1e-7, 0, -1, 0}, true},
    {"missing a column's bound of 0 by 1e-5", {-1e-5, 0, -1, 0}, false},
    {"an integer near a whole number", {1, 1, 0, 2.0000005}, true},
    {"an integer off a whole number", {1, 1, 0, 2.00001}, false},
    {"a NaN in a free column", {1, std::nan(""), 0, 0}, false},
    {"an infinite value in a free column",
     {1, std::numeric_limits<double>::infinity(), 0, 0},
     false},
    {"a value at the infinite bound", {1, -kInf, 0, 0}, false},
    {"too few values", {1, 1, 0}, false},
};

TEST(Feasibility, IsMeasuredAgainstTheBoundsAndTheDataNotThePointsTerms) {
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(qvil(kProblem));
  const std::optional<LinearProblem> problem = linearProblemOf(instance);
  ASSERT_TRUE(problem);
  for (const Case& c : kCases) {
    EXPECT_EQ(isFeasible(*problem, c.x), c.feasible) << c.name;
    EXPECT_EQ(isFeasible(instance, c.x), c.feasible) << c.name << ", on the instance";
    EXPECT_EQ(violationOf(*problem, c.x) <= 1, c.feasible) << c.name;
  }
}

TEST(Feasibility, TakesTheRowsConstantsAndNonlinearPartsFromTheInstance) {
  // x0^2 + x1 + 2 <= 6 and x0 + x1 + 1 >= 2 (a constant of 1), with x0, x1 in [-10, 10].
  const Problem problem = {
      R"(<variables numberOfVariables="2"><var lb="-10" ub="10"/><var lb="-10" ub="10"/></variables>)",
      "",
      R"(<constraints numberOfConstraints="2"><con ub="6" constant="2"/><con lb="2" constant="1"/></constraints>)",
      {{0, 1}, {1, 1}},
      R"(<nonlinearExpressions numberOfNonlinearExpressions="1">
           <nl idx="0"><square><variable idx="0"/></square></nl>
         </nonlinearExpressions>)"};
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(qvil(problem));
  const Case cases[] = {
      {"inside", {1, 1}, true},
      {"on the curve", {2, 0}, true},
      {"beyond the curve", {2, 0.01}, false},
      {"on the row with its constant", {0.5, 0.5}, true},
      {"short of the row with its constant", {0.5, 0.49}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isFeasible(instance, c.x), c.feasible) << c.name;
}

TEST(Feasibility, TellsAValueAtABoundWithTheSameTolerance) {
  EXPECT_TRUE(isAtBound(48.00004, 48));
  EXPECT_FALSE(isAtBound(48.0001, 48));
  EXPECT_TRUE(isAtBound(0.5, 0, 1e6));
  EXPECT_FALSE(isAtBound(1, kInf));
  EXPECT_TRUE(isWithin(5, -kInf, kInf));
  EXPECT_FALSE(isWithin(std::nan(""), -kInf, kInf));
}

}  // namespace
}  // namespace qv::test
