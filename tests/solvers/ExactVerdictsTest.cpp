#include "common/Numbers.h"
#include "solvers/ExactSolver.h"
#include "solvers/Problems.h"
#include "support/TestSupport.h"

// Problems on which the libraries, left to themselves, gave a verdict that the problem does not
// bear out: each judged against the exact answer of the rational solver.

namespace qv::test {
namespace {

constexpr double kInf = QVDBL_MAX;

struct Case {
  std::string name;
  std::vector<std::string> solvers;
  Numbers problem;
};

const std::vector<std::string> kLinear = {"clp", "cbc", "dylp", "symphony"};
const std::vector<std::string> kInteger = {"cbc", "symphony"};

/// The answer, exactly: the relaxation's where no column is an integer.
ExactAnswer exactAnswer(const Numbers& problem) {
  const bool integers = std::ranges::any_of(
      problem.columns, [](const Numbers::Column& column) { return column.type != 'C'; });
  if (!integers) return solveExactly(problem);
  const std::optional<ExactAnswer> answer = solveIntegersExactly(problem, 10);
  if (!answer) throw std::logic_error("the exact solver cannot decide the problem");
  return *answer;
}

std::string wordOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::optimal:
      return "optimal";
    case Verdict::infeasible:
      return "infeasible";
    case Verdict::unbounded:
      return "unbounded";
  }
  return "";
}

void expectExactAnswers(const std::vector<Case>& cases) {
  for (const Case& known : cases) {
    const ExactAnswer exact = exactAnswer(known.problem);
    for (const std::string& solver : known.solvers) {
      SCOPED_TRACE(known.name + " by " + solver);
      const Reported solution = reported(solve(solver, qvil(known.problem)));
      ASSERT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
      EXPECT_EQ(solution.type, wordOf(exact.verdict)) << solution.description;
      if (exact.verdict == Verdict::infeasible) continue;
      expectFeasible(known.problem, solution.values, 1e-6);
      if (exact.verdict != Verdict::optimal) continue;
      const double optimum = exact.objective.toDouble();
      EXPECT_NEAR(solution.objective, optimum, 1e-6 * (1 + std::abs(optimum)));
    }
  }
}

TEST(ExactVerdicts, AnUnboundedProblemWhoseRayHasASmallCostIsUnbounded) {
  // min 1e-6 x0 subject to -x0 >= 17, x0 free: Clp and Cbc called a point at -3e20 optimal.
  const Numbers smallCost = {{{-kInf, kInf, 'C', 1e-6}}, {{17, kInf, {-1}}}};
  // Its integer points lie within the exact solver's reach.
  const Numbers integer = {{{-kInf, kInf, 'I', 1e-6}}, {{7, kInf, {-1}}}};
  Numbers twoColumns = {{{-kInf, kInf, 'C', 3e-6}, {0, 4, 'C', 1}}, {{-5, kInf, {-1, 1}}}};
  expectExactAnswers({{"small cost", kLinear, smallCost},
                      {"small cost, integer", kInteger, integer},
                      {"small cost, two columns", kLinear, twoColumns}});
}

TEST(ExactVerdicts, AFeasibleProblemIsInfeasibleOnlyByACertificate) {
  // min -1e5 x0 subject to -1e-7 x0 - 1e8 x1 >= 1e8, x0 >= 0, x1 free: (0, -1) meets the row,
  // and the problem is unbounded; Clp, Cbc and SYMPHONY called it infeasible.
  const Numbers badlyScaled = {{{0, kInf, 'C', -1e5}, {-kInf, kInf, 'C', 0}},
                               {{1e8, kInf, {-1e-7, -1e8}}}};
  expectExactAnswers({{"badly scaled row", kLinear, badlyScaled}});
}

TEST(ExactVerdicts, OfIntegerProgramsAreTheirExactOnes) {
  // The driver's Cbc called 22 optimal, where 23 is.
  const Numbers suboptimal = {{{-kInf, 1, 'I', -3},
                               {0, kInf, 'I', 2},
                               {-kInf, 5, 'C', 0},
                               {3, kInf, 'I', -3},
                               {-kInf, kInf, 'I', 2}},
                              {{-14.5, kInf, {0, 0, -1, -1, -3}}, {-9, 0, {3, -2, 2, 3, 0}}},
                              true};
  // (k, -4, 4, 7.25, 0) meets it for every k <= 8, and Cbc called it infeasible.
  const Numbers unbounded = {{{-kInf, kInf, 'I', 1},
                              {-4, kInf, 'I', 0},
                              {-kInf, 4.825, 'I', 0},
                              {-kInf, kInf, 'C', 0},
                              {0, 1, 'I', 0}},
                             {{-3.25, -3.25, {0, 0, 1, -1, 0}},
                              {-34.75, -32.75, {0, 3, 0, -3, 5e-7}},
                              {-0.999989, kInf, {-1, -2, 0, 1.5e-6, 2}}}};
  expectExactAnswers({{"suboptimal optimum", kInteger, suboptimal},
                      {"unbounded called infeasible", kInteger, unbounded}});
}

}  // namespace
}  // namespace qv::test
