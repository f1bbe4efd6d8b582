#include <cmath>

#include "common/Numbers.h"
#include "solvers/ExactSolver.h"
#include "solvers/Problems.h"
#include "support/TestSupport.h"

// The verdicts of the local solvers, Ipopt and Bonmin, on small programs that they got wrong,
// judged by the exact answers.

namespace qv::test {
namespace {

constexpr double kInf = QVDBL_MAX;

struct Case {
  std::string name;
  std::vector<std::string> solvers;
  Numbers problem;
  /// Whether the answer is "other", claiming nothing, where no proof is at hand.
  bool claimsNothing = false;
};

std::vector<Case> cases() {
  const std::vector<std::string> both = {"ipopt", "bonmin"};
  return {
      // Ipopt's own multipliers showed c - A'y = (-1.48, ...) at its optimum -4.25.
      {"a dependent row",
       both,
       {{{0, kInf, 'C', -1}, {0, kInf, 'C', 0}}, {{-24, -24, {-3, -4}}, {-96, -96, {-12, -16}}}}},
      {"a dependent row, maximized",
       both,
       {{{0, kInf, 'C', 1}, {0, kInf, 'C', 0}},
        {{-24, -24, {-3, -4}}, {-96, -96, {-12, -16}}},
        true}},
      // Ipopt follows the ray of x2 whether or not the rest has a point, and x3 >= 1 has none.
      {"infeasible with a ray",
       both,
       {{{-1, kInf, 'C', 2}, {-kInf, kInf, 'C', 0}, {-1, kInf, 'C', -2}, {-3, -2, 'C', 3}},
        {{-kInf, -3, {0, 0, 0, -3}},
         {-1, 7, {2, 0, 0, 0}},
         {-5, kInf, {-1, 3, 0, -3}},
         {0, kInf, {0, 3, 0, 0}}}}},
      // Ipopt went on along the rows, stated twice, to -49.5 and called it locally optimal.
      {"unbounded along a row and its negation",
       both,
       {{{-kInf, kInf, 'C', 1}, {-kInf, kInf, 'C', 0}}, {{1, 1, {1, 1}}, {-1, -1, {-1, -1}}}}},
      // An equality of nothing beside a fixed variable: Ipopt failed, or ended off the optimum.
      {"an empty equality beside a fixed variable",
       both,
       {{{-1, -1, 'C', 0}, {4, kInf, 'C', -2}}, {{0, 0, {0, 0}}}, true}},
      {"an empty equality beside a ranged row",
       both,
       {{{-kInf, -1, 'C', 3}}, {{-4, 5, {3}}, {0, 0, {0}}}}},
      {"a row of fixed variables outside its bounds",
       both,
       {{{-kInf, kInf, 'C', -1}, {-3, 4, 'C', 3}, {4, 4, 'C', 1}}, {{-2, -2, {0, 0, -2}}}, true}},
      // Ipopt fails where equalities outnumber the variables, also where they agree.
      {"equalities that outnumber the variables",
       both,
       {{{-kInf, kInf, 'C', -2}}, {{0, 5, {0}}, {-1, -1, {-3}}, {1, 1, {3}}}}},
      {"an integer in two equalities that agree",
       {"bonmin"},
       {{{-2, 4, 'I', -3}}, {{-6, -6, {-3}}, {-12, -12, {-6}}}}},
      {"parallel equalities that contradict each other",
       both,
       {{{-kInf, kInf, 'C', 1}, {0, 3, 'C', 1}}, {{1, 1, {1, 2}}, {3, 3, {2, 4}}}}},
      // Bonmin reported -6.51.
      {"a row and its negation beside a range",
       both,
       {{{-4, -2, 'C', 1}, {-4, kInf, 'C', 3}},
        {{-3, -3, {0, 2}}, {-6, 5, {0, 1}}, {3, 3, {0, -2}}},
        true}},
      // Ipopt's adaptive barrier parameter became NaN where nothing is bounded, and its steps
      // took MUMPS seconds each, for minutes.
      {"a ray along two free rows, one a multiple of the other",
       {"ipopt"},
       {{{-kInf, kInf, 'C', -2}}, {{-kInf, kInf, {-2}}, {-kInf, kInf, {-3}}}, true}},
      // The multiplier of the merged rows went back to the free one, which no KKT point allows.
      {"a maximum at a bounded multiple of a free row",
       both,
       {{{-kInf, kInf, 'C', -2}}, {{-kInf, kInf, {-2}}, {-kInf, 20, {-3}}}, true}},
      // Without an objective, Bonmin's search among the integers went on for over an hour, as
      // Ipopt's points along the free one, about 2e7, are never whole numbers.
      {"a point far along a free integer, without objective",
       {"bonmin"},
       {{{-kInf, kInf, 'I', 0}, {2, kInf, 'I', 0}},
        {{-kInf, 5e8, {0, -30}}, {-6, kInf, {0, 0}}, {-4, -4, {1e-7, -3}}}},
       true},
      // Ipopt's barrier drove x2 away from its one bound, to values that are never whole
      // numbers, and Bonmin's search went on for its time limit.
      {"an integer without cost in no bounded row, bounded on one side",
       {"bonmin"},
       {{{-4, 0, 'I', 1}, {-1, 0, 'I', 0}, {-kInf, -3, 'I', 0}, {-2, -2, 'C', 3}},
        {{-kInf, kInf, {0, 0, 0, 1e-7}}, {-kInf, kInf, {0, 0, 0, -1e-7}}},
        true}},
      // Bonmin called it infeasible, its integer fixed, where x1 = 2e7 meets the row of 1e-7.
      {"a fixed integer beside a badly scaled equality",
       {"bonmin"},
       {{{0, 0, 'I', -3e-6}, {-4, kInf, 'C', -3}},
        {{-2, -2, {-2, -1e-7}}, {-1, 4, {0, 0}}, {0, kInf, {0, 0}}, {-kInf, kInf, {0, 0}}}},
       true},
      {"a maximum inside the box",
       both,
       {{{0, 10, 'C', 1}, {0, 10, 'C', 1}}, {{-kInf, 4, {1, 2}}, {-kInf, 6, {3, 1}}}, true}},
  };
}

/// Unbounded problems whose rays Ipopt follows slowly, each run to its iteration limit.
std::vector<Case> rayCases() {
  const std::vector<std::string> both = {"ipopt", "bonmin"};
  return {
      // Bonmin called these unbounded problems infeasible, by Ipopt's word.
      {"a small cost along a ray beside a row",
       both,
       {{{2, kInf, 'C', 3e-6}, {-3, kInf, 'C', 0}, {1, kInf, 'C', -3e-6}, {-3, 4, 'C', 0}},
        {{3, kInf, {0, 3, 1, 3}}}}},
      {"a ray through rows of large coefficients",
       both,
       {{{-2, -2, 'C', 1}, {0, kInf, 'C', -3}, {-kInf, kInf, 'C', -3}, {-2, -1, 'C', 2}},
        {{-kInf, 4, {-1, 0, 0, 0}},
         {-kInf, kInf, {-3, 0, 1, 0}},
         {-kInf, -6e8, {-1e8, -2e8, -3e8, 2e8}}}}},
      // Bonmin's search found no integer point, and the unbounded relaxation proved nothing; the
      // search for a point before it finds x2 = 5.
      {"an integer ray beside a row of large coefficients",
       {"bonmin"},
       {{{-3, -2, 'I', -3e-6}, {-2, kInf, 'C', -1e-6}, {0, kInf, 'I', 0}},
        {{-3, kInf, {0, 0, 3}}, {-5e8, -5e8, {0, 0, -1e8}}, {-kInf, -5, {-1, -3, 0}}}}},
      // Bonmin's search of an unbounded integer program without rows went on for minutes.
      {"an integer program without rows along a ray",
       {"bonmin"},
       {{{-kInf, -3, 'I', 2}, {4, kInf, 'I', 0}, {2, kInf, 'C', 3}, {-kInf, 4, 'I', 0}}, {}}},
  };
}

/// Expects the exact verdict, and with an optimum its value at a point that meets the problem.
void expectBorneOut(const std::string& solver, const Case& known, const ExactAnswer& exact) {
  const Reported solution = reported(solve(solver, qvil(known.problem)));
  ASSERT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
  if (known.claimsNothing) {
    EXPECT_EQ(solution.type, "other") << solution.description;
    return;
  }
  switch (exact.verdict) {
    case Verdict::optimal: {
      ASSERT_EQ(solution.type, "locallyOptimal") << solution.description;
      const double optimum = exact.objective.toDouble();
      EXPECT_NEAR(solution.objective, optimum, 1e-6 * (1 + std::abs(optimum)));
      expectFeasible(known.problem, solution.values, 1e-6);
      return;
    }
    case Verdict::infeasible:
      if (solver == "bonmin") {
        EXPECT_EQ(solution.description, "The problem is infeasible") << solution.type;
      } else {
        EXPECT_EQ(solution.type, "infeasible") << solution.description;
      }
      EXPECT_TRUE(solution.values.empty());
      return;
    case Verdict::unbounded:
      if (solver == "bonmin") {
        EXPECT_EQ(solution.description, "The problem is unbounded") << solution.type;
      } else {
        EXPECT_EQ(solution.type, "unbounded") << solution.description;
        expectFeasible(known.problem, solution.values, 1e-6);
      }
      return;
  }
}

void expectAllBorneOut(const std::vector<Case>& table) {
  for (const Case& known : table) {
    const ExactAnswer exact = solveKnownExactly(known.problem, 6);
    for (const std::string& solver : known.solvers) {
      SCOPED_TRACE(known.name + " by " + solver);
      expectBorneOut(solver, known, exact);
    }
  }
}

TEST(LocalVerdicts, ClaimOnlyWhatTheExactAnswerBears) { expectAllBorneOut(cases()); }

/// Each ray and solver on its own, as each takes seconds.
class LocalVerdictsOfRays : public testing::TestWithParam<std::pair<Case, std::string>> {};

TEST_P(LocalVerdictsOfRays, AreUnbounded) {
  const auto& [known, solver] = GetParam();
  SCOPED_TRACE(known.name + " by " + solver);
  expectBorneOut(solver, known, solveKnownExactly(known.problem, 6));
}

std::vector<std::pair<Case, std::string>> raysBySolver() {
  std::vector<std::pair<Case, std::string>> runs;
  for (const Case& known : rayCases()) {
    for (const std::string& solver : known.solvers) runs.emplace_back(known, solver);
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(OfSmallCostOrLargeCoefficients, LocalVerdictsOfRays,
                         testing::ValuesIn(raysBySolver()));

}  // namespace
}  // namespace qv::test
