#include "common/Numbers.h"
#include "solvers/ExactSolver.h"
#include "solvers/Problems.h"
#include "support/TestSupport.h"

// Each library's reading of its status, over {no limit, primal objective limit, dual objective
// limit, iteration, node and time limits} x {optimal, infeasible, unbounded, infeasible and
// unbounded} x {primal, dual simplex} x {min, max} x {LP, MIP}: a verdict is only what was proved.

namespace qv::test {
namespace {

constexpr double kInf = QVDBL_MAX;

struct Kind {
  std::string name;
  Numbers problem;
};

/// The four kinds of problem, to minimize; x and y are integers in the integer programs.
std::vector<Kind> kinds(bool integers) {
  const char type = integers ? 'I' : 'C';
  const Numbers::Column x{0, kInf, type, -1};
  const Numbers::Column y{0, kInf, type, -1};
  // Enumeration decides the optimum over bounded integers.
  const Numbers::Column boundedX{0, 6, type, -1};
  const Numbers::Column boundedY{0, 6, type, -1};
  // z only improves the objective, without end.
  const Numbers::Column z{0, kInf, 'C', -1};
  return {
      {"optimal", {{boundedX, boundedY}, {{-kInf, 4, {1, 2}}, {-kInf, 6, {3, 1}}}}},
      {"infeasible", {{boundedX, boundedY}, {{5, kInf, {1, 1}}, {-kInf, 3, {1, 1}}}}},
      {"unbounded", {{x, y}, {{-kInf, 1, {1, -1}}}}},
      {"infeasible and unbounded",
       {{x, y, z}, {{5, kInf, {1, 1, 0}}, {-kInf, 3, {1, 1, 0}}, {-100, kInf, {-1, 0, 1}}}}},
  };
}

Numbers maximized(Numbers problem) {
  problem.maximize = true;
  for (Numbers::Column& column : problem.columns) column.cost = -column.cost;
  return problem;
}

struct Limit {
  std::string name;
  /// Solver options, the simplex hint aside.
  std::string options;
  int count;
};

std::vector<Limit> limits(bool maximize) {
  const std::string sign = maximize ? "" : "-";
  return {
      {"no limit", "", 0},
      // The optimum is -2.8 (2.8 as a maximum), and -2 with integers: both limits lie on the
      // way to it.
      {"primal objective limit",
       R"(<solverOption name="OsiPrimalObjectiveLimit" type="OsiDblParam" value=")" + sign +
           R"(1"/>)",
       1},
      {"dual objective limit",
       R"(<solverOption name="OsiDualObjectiveLimit" type="OsiDblParam" value=")" + sign +
           R"(2.5"/>)",
       1},
      {"iteration limit",
       R"(<solverOption name="OsiMaxNumIteration" type="OsiIntParam" value="0"/>
          <solverOption solver="cbc" name="maxIterations" value="0"/>)",
       2},
      {"node limit",
       R"(<solverOption solver="cbc" name="maxNodes" value="0"/>
          <solverOption solver="symphony" name="node_limit" value="0"/>)",
       2},
      {"time limit",
       R"(<solverOption solver="cbc" name="seconds" value="0"/>
          <solverOption solver="symphony" name="time_limit" value="0"/>)",
       2},
  };
}

std::string optionsFor(const Limit& limit, bool dual) {
  return qvol("<solverOptions numberOfSolverOptions=\"" + std::to_string(limit.count + 2) + "\">" +
              limit.options +
              R"(<solverOption name="OsiDoDualInInitial" type="OsiHintParam" value=")" +
              (dual ? "true" : "false") + R"("/>
                 <solverOption name="OsiHintDo" type="OsiHintStrength"/></solverOptions>)");
}

TEST(StatusMatrix, TellsOnlyWhatWasProved) {
  const std::vector<std::string> linearSolvers = {"clp", "cbc", "dylp", "symphony"};
  const std::vector<std::string> integerSolvers = {"cbc", "symphony"};
  for (const bool integers : {false, true}) {
    for (const bool maximize : {false, true}) {
      for (const Kind& kind : kinds(integers)) {
        const Numbers problem = maximize ? maximized(kind.problem) : kind.problem;
        const std::optional<ExactAnswer> exact =
            integers ? solveIntegersExactly(problem, 8) : solveExactly(problem);
        ASSERT_TRUE(exact.has_value()) << kind.name;
        const std::string instance = qvil(problem);
        for (const Limit& limit : limits(maximize)) {
          for (const bool dual : {false, true}) {
            for (const std::string& solver : integers ? integerSolvers : linearSolvers) {
              SCOPED_TRACE(solver + ", " + kind.name + (integers ? " integer program" : "") +
                           (maximize ? ", max, " : ", min, ") + limit.name +
                           (dual ? ", dual simplex" : ", primal simplex"));
              const Reported solution = reported(solve(solver, instance, optionsFor(limit, dual)));
              ASSERT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
              const std::string verdict = exact->verdict == Verdict::optimal      ? "optimal"
                                          : exact->verdict == Verdict::infeasible ? "infeasible"
                                                                                  : "unbounded";
              if (limit.name == "no limit") {
                EXPECT_EQ(solution.type, verdict) << solution.description;
              } else if (solution.type == "optimal" || solution.type == "infeasible" ||
                         solution.type == "unbounded") {
                EXPECT_EQ(solution.type, verdict) << solution.description;
              } else if (solver == "cbc" && integers) {
                // A stop of Cbc's search: with a point that meets the problem, or with the
                // reason alone.
                EXPECT_THAT(solution.type, testing::AnyOf("feasible", "other"));
                EXPECT_NE(solution.description, "(none)");
                if (solution.type == "feasible") expectFeasible(problem, solution.values, 1e-6);
              } else {
                // Any other stop, with or without a point.
                EXPECT_EQ(solution.type, "other");
                EXPECT_NE(solution.description, "(none)");
              }
              if (solution.type == "optimal") {
                EXPECT_NEAR(solution.objective, exact->objective.toDouble(), 1e-6);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
