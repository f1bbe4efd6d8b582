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
    const ExactAnswer exact = solveKnownExactly(known.problem, 10);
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
  const Numbers twoColumns = {{{-kInf, kInf, 'C', 3e-6}, {0, 4, 'C', 1}}, {{-5, kInf, {-1, 1}}}};
  // x2 rises without end, x1 falls 5e-8 as fast, and the objective rises 5e-8: Clp called a point
  // optimal whose reduced cost of x2, 5e-8, passed for 0.
  const Numbers passingRate = {{{-kInf, 1, 'C', 3}, {-kInf, 4, 'C', -1}, {2, kInf, 'C', 0}},
                               {{-6, -3, {2, 2, 1e-7}, 3}},
                               true};
  // (1, -3) from any point: Clp called a point at 3e20 optimal, and its optimum from afresh is
  // proved by prices within the tolerance.
  const Numbers farPoint = {{{-3, kInf, 'C', -3e-6}, {-kInf, kInf, 'C', 0}},
                            {{-kInf, 5, {3, 1}}, {-10, kInf, {-6, -2}}}};
  // Integer points along (3, 0, -2): Cbc called a point at 2.5e9 optimal.
  const Numbers integerRay = {
      {{-kInf, kInf, 'I', 1e-6}, {1, kInf, 'C', -1}, {-kInf, kInf, 'I', -3e-6}},
      {{3, 3, {-2, 0, -3}, -1}, {-3, kInf, {2, 0, 0}, 3}, {-6, kInf, {4, 0, 0}}},
      true};
  // x1 falls without end; SYMPHONY searched for an optimum without end.
  const Numbers endlessSearch = {
      {{0, kInf, 'I', 1}, {-kInf, 3, 'I', 3e-6}, {-kInf, 3, 'I', 1}},
      {{-4, kInf, {-2, 0, 3}}, {-5, kInf, {2, 0, -2}}, {-2, kInf, {2, -1, 0}}}};
  expectExactAnswers({{"small cost", kLinear, smallCost},
                      {"small cost, integer", kInteger, integer},
                      {"small cost, two columns", kLinear, twoColumns},
                      {"a rate that passes for 0", kLinear, passingRate},
                      {"a far point", kLinear, farPoint},
                      {"an integer ray", kInteger, integerRay},
                      {"an endless search", kInteger, endlessSearch}});
}

TEST(ExactVerdicts, AFeasibleProblemIsInfeasibleOnlyByACertificate) {
  // min -1e5 x0 subject to -1e-7 x0 - 1e8 x1 >= 1e8, x0 >= 0, x1 free: (0, -1) meets the row,
  // and the problem is unbounded; Clp, Cbc and SYMPHONY called it infeasible.
  const Numbers badlyScaled = {{{0, kInf, 'C', -1e5}, {-kInf, kInf, 'C', 0}},
                               {{1e8, kInf, {-1e-7, -1e8}}}};
  // x0 <= -1 and 2e8 x0 - 3 >= -2e8 miss each other by 1.5e-8 of x0, less than the tolerance: the
  // libraries called x0 = -1 optimal, which the row's bounds alone disprove.
  const Numbers withinTolerance = {
      {{-4, -1, 'C', -1}},
      {{-kInf, kInf, {-2e-7}}, {-5, 7, {-1}, 3}, {-2e8, kInf, {2e8}, -3}, {-kInf, kInf, {4e-7}}},
      true};
  expectExactAnswers({{"badly scaled row", kLinear, badlyScaled},
                      {"infeasible within the tolerance", kLinear, withinTolerance}});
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
  // -2 x0 + 5 x1 = 16 of free integers, which (-8, 0) meets: Cbc called it infeasible at a point
  // 5e15 out.
  const Numbers integerRow = {
      {{-kInf, kInf, 'I', 3e-6}, {-kInf, kInf, 'I', 0}}, {{16, 16, {-2, 5}}}, true};
  // x3 grows without end along 2e8 x1 - 1e8 x3 <= 499999999. Cbc's search without an objective
  // took the relaxation's x3 = -13 + 1e-8 for whole, refused x3 = -13, a row's width of 1 over
  // its bound, and called the problem infeasible.
  const Numbers wholeWithinTolerance = {
      {{2, kInf, 'I', -2}, {-4, -3, 'I', 0}, {-3, -2, 'C', 0}, {-kInf, kInf, 'I', 2}},
      {{-kInf, 499999999, {0, 2e8, 0, -1e8}}},
      true};
  expectExactAnswers(
      {{"suboptimal optimum", kInteger, suboptimal},
       {"unbounded called infeasible", kInteger, unbounded},
       {"an integer row called infeasible", kInteger, integerRow},
       {"a free integer whole within the tolerance", kInteger, wholeWithinTolerance}});
}

}  // namespace
}  // namespace qv::test
