#include "common/FileUtil.h"
#include "common/Numbers.h"
#include "solvers/Problems.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

// Verdicts and points of problems that the libraries, left to themselves, get wrong.

namespace qv::test {
namespace {

constexpr double kInf = QVDBL_MAX;

std::string options(const std::string& elements, int count = 1) {
  return qvol("<solverOptions numberOfSolverOptions=\"" + std::to_string(count) + "\">" + elements +
              "</solverOptions>");
}

struct Case {
  std::string name;
  std::vector<std::string> solvers;
  Numbers problem;
  std::string options;
  std::string type;
  std::string description;
  /// The optimal objective and point, where there is one.
  double objective = 0;
  std::vector<double> values = {};
  std::vector<double> reducedCosts = {};
};

std::vector<Case> cases() {
  const std::string primalLimit =
      options(R"(<solverOption name="OsiPrimalObjectiveLimit" type="OsiDblParam" value="100"/>)");
  const std::string primalSimplexAndLimit = options(
      R"(<solverOption name="OsiPrimalObjectiveLimit" type="OsiDblParam" value="100"/>
         <solverOption name="OsiDoDualInInitial" type="OsiHintParam" value="false"/>
         <solverOption name="OsiHintDo" type="OsiHintStrength"/>)",
      3);
  const Numbers infeasible = {{{0, kInf, 'C', 1}, {0, kInf, 'C', 0}},
                              {{5, kInf, {1, 1}}, {-kInf, 3, {1, 1}}}};
  const std::vector<std::string> linear = {"clp", "cbc", "dylp", "symphony"};
  const std::vector<std::string> integer = {"cbc", "symphony", "bonmin"};
  return {
      {"infeasible with a primal limit",
       {"clp", "cbc"},
       infeasible,
       primalLimit,
       "infeasible",
       "the problem is primal infeasible"},
      {"infeasible with a primal limit, primal simplex",
       {"clp", "cbc"},
       infeasible,
       primalSimplexAndLimit,
       "infeasible",
       "the problem is primal infeasible"},
      // min -x over x >= 1, x integer: a feasible point and an unbounded relaxation.
      {"unbounded integer program",
       integer,
       {{{0, kInf, 'I', -1}}, {{1, kInf, {1}}}},
       "",
       "unbounded",
       "the problem is unbounded"},
      // The same ray, but 2 x0 - 2 x1 = 1 has no integer point.
      {"infeasible integer program with an unbounded relaxation",
       {"cbc", "symphony"},
       {{{0, kInf, 'I', 0}, {0, kInf, 'I', 0}, {0, kInf, 'C', -1}},
        {{1, 1, {2, -2, 0}}, {0, kInf, {1, 0, -1}}}},
       "",
       "infeasible",
       "the problem is primal infeasible"},
      // An integer ray through the row: x0 = x1 = k for every k >= 0.
      {"integer program unbounded along a row",
       integer,
       {{{0, kInf, 'I', -1}, {0, kInf, 'I', -1}}, {{0, 0, {1, -1}}}},
       "",
       "unbounded",
       "the problem is unbounded"},
      // x0 is in no row and its cost pulls it down; Bonmin searched for seconds and called the
      // problem infeasible.
      {"free integer in no row beside a feasible rest",
       integer,
       {{{-kInf, kInf, 'I', -3}, {0, 2, 'I', 1}, {-1, -1, 'C', 0}},
        {{1, kInf, {0, 1, 0}}, {-kInf, kInf, {0, 3, 2}}}},
       "",
       "unbounded",
       "the problem is unbounded"},
      {"free integer in no row beside an infeasible rest",
       integer,
       {{{-kInf, kInf, 'I', -3}, {0, 2, 'I', 1}}, {{5, kInf, {0, 1}}}},
       "",
       "infeasible",
       ""},
      // The relaxation is unbounded along x2, and the bounded integers of 2 x0 - 2 x1 = 1 have
      // no point, which the search proves.
      {"bounded integers without a point beside a ray",
       integer,
       {{{0, 3, 'I', 0}, {0, 3, 'I', 0}, {0, kInf, 'C', -1}},
        {{1, 1, {2, -2, 0}}, {0, kInf, {1, 0, -1}}}},
       "",
       "infeasible",
       ""},
      // Bonmin searched without end: x0 - 2 x1 is a whole number, never -3.75.
      {"an equality of free integers stated twice that no integer point meets",
       {"bonmin"},
       {{{-kInf, kInf, 'I', -1}, {0, kInf, 'I', 3}},
        {{-3.75, -3.75, {1, -2}}, {-3.75, -3.75, {1, -2}}}},
       "",
       "error",
       "The problem is infeasible"},
      // Couenne called an integer point that misses the row optimal.
      {"an equality of free integers that no integer point meets",
       {"couenne"},
       {{{-kInf, kInf, 'I', 0}, {-kInf, kInf, 'I', 0}}, {{1, 1, {2, -2}}}},
       "",
       "infeasible",
       ""},
      // The same with unbounded integers: no search proves that they have no point, but 2 does
      // not divide 1.
      {"unbounded integers without a point beside a ray",
       {"bonmin"},
       {{{0, kInf, 'I', 0}, {0, kInf, 'I', 0}, {0, kInf, 'C', -1}},
        {{1, 1, {2, -2, 0}}, {0, kInf, {1, 0, -1}}}},
       "",
       "error",
       "The problem is infeasible"},
      {"maximum without entries",
       {"clp", "cbc", "dylp"},
       {{{0, 1, 'C', 1}}, {{-kInf, 5, {0}}}, true},
       "",
       "optimal",
       "(none)",
       1,
       {1},
       {1}},
      // An empty equality row, and a fixed integer column that makes its row empty for Ipopt.
      {"maximum beside an empty equality",
       {"bonmin"},
       {{{0, 4, 'C', 1}}, {{0, 0, {0}}}, true},
       "",
       "locallyOptimal",
       "",
       4,
       {4}},
      {"unbounded beside an empty equality",
       {"bonmin"},
       {{{0, kInf, 'C', 1}}, {{0, 0, {0}}}, true},
       "",
       "error",
       "The problem is unbounded"},
      {"minimum beside a fixed integer",
       {"bonmin"},
       {{{-3, -1, 'C', 1}, {2, 2, 'I', 0}}, {{2, 2, {0, 1}}}},
       "",
       "locallyOptimal",
       "",
       -3,
       {-3, 2}},
      // Ipopt follows the ray of x2 whether or not the rest has a point, and x3 >= 1 has none.
      {"infeasible with a ray",
       {"bonmin"},
       {{{-1, kInf, 'C', 2}, {-kInf, kInf, 'C', 0}, {-1, kInf, 'C', -2}, {-3, -2, 'C', 3}},
        {{-kInf, -3, {0, 0, 0, -3}},
         {-1, 7, {2, 0, 0, 0}},
         {-5, kInf, {-1, 3, 0, -3}},
         {0, kInf, {0, 3, 0, 0}}}},
       "",
       "infeasible",
       ""},
      // Branching fixes x0, and Ipopt took the row -x0 = 0 without it.
      {"a row that branching empties",
       {"bonmin"},
       {{{-4, 0, 'I', -1}, {-1, kInf, 'C', -3}}, {{0, 0, {-1, 0}}}, true},
       "",
       "",
       "",
       3,
       {0, -1}},
      // Bonmin's choice of a variable to branch on failed an assertion and ended the process.
      {"fractional bounds and coefficients",
       integer,
       {{{1.908184277062957, 4.702793262069294, 'I', -3},
         {0, 1, 'B', 2},
         {-kInf, kInf, 'I', 0},
         {0, kInf, 'I', -3}},
        {{4, 5.846272021910674, {0, -0.042, 0, 2.831}},
         {-kInf, 2, {0, 2, 0, 0}},
         {-kInf, -1.4063326470556685, {1, -2, 1, 1}}},
        true},
       "",
       "",
       "",
       -10},
      {"crossed column bounds",
       {"bonmin"},
       {{{3, 1, 'C', 1}, {0, 4, 'C', 1}}, {{-kInf, 10, {1, 1}}}},
       "",
       "error",
       "The problem is infeasible"},
      // Bonmin failed an assertion in its heuristics on this one, and ended the process.
      {"an integer with crossed bounds",
       {"cbc", "symphony", "bonmin"},
       {{{3, 2, 'I', -2}}, {{-kInf, -2, {-3}}}},
       "",
       "infeasible",
       ""},
      {"one fixed column",
       linear,
       {{{2, 2, 'C', 1}}, {{-kInf, 5, {1}}}},
       "",
       "optimal",
       "(none)",
       2,
       {2}},
      // SYMPHONY gave up once the row had gone.
      {"only a row without bounds",
       linear,
       {{{0, kInf, 'C', 0}}, {{-kInf, kInf, {3}}}},
       "",
       "optimal",
       "(none)",
       0,
       {0}},
      {"one fixed integer column",
       integer,
       {{{2, 2, 'I', 1}}, {{-kInf, 5, {1}}}},
       "",
       "",
       "(none)",
       2,
       {2}},
      // x0 is an integer without an upper bound, and the objective is 0.
      {"feasibility of an unbounded integer",
       integer,
       {{{0, kInf, 'I', 0}}, {{1, kInf, {1}}}},
       "",
       "",
       "(none)",
       0,
       {}},
      // Clp's presolve called it optimal at -9.5: the ray x2 += t, x4 -= t keeps every row.
      // SYMPHONY, which solves with Clp, does too, and gives no prices that would show it.
      {"unbounded along a pair of columns through parallel rows",
       linear,
       {{{0, 5, 'C', 0},
         {-kInf, kInf, 'C', 1},
         {1, kInf, 'C', -1},
         {-kInf, 1, 'C', -1},
         {-kInf, 3, 'C', 0}},
        {{8.5, 8.5, {0, -1, 1, 0, 1}}, {-2, -2, {-1, 1, 0, 3, 0}}, {-kInf, 38, {0, 0, 1, 0, 1}}}},
       "",
       "unbounded",
       "the problem is unbounded"},
      // SYMPHONY's preprocessor called it infeasible.
      {"an integer program with a row stated twice",
       integer,
       {{{-5, -5, 'C', 0}, {-kInf, kInf, 'C', 0}, {-kInf, kInf, 'C', 0}, {-kInf, 0, 'I', 0}},
        {{-31.25, -31.25, {2, -2, 0, -1}},
         {-31.25, -31.25, {2, -2, 0, -1}},
         {29.625, 29.625, {0, 0, 1, 0}}}},
       "",
       "",
       "(none)",
       0,
       {}},
      // SYMPHONY's preprocessor called x = (0, 0, 0) optimal, outside the bound of x2.
      {"free integers in one row",
       integer,
       {{{-kInf, kInf, 'I', 0}, {0, kInf, 'C', 0}, {-kInf, -2, 'I', 0}}, {{0, 0, {2, 0, 2}}}},
       "",
       "",
       "(none)",
       0,
       {}},
      // The free column is far beyond a box of 1e6 around 0.
      {"a free column far out",
       {"cbc", "symphony", "bonmin"},
       {{{0, 1, 'B', 0}, {-kInf, kInf, 'C', 0}}, {{3999999, kInf, {0, -1}}}, true},
       "",
       "",
       "(none)",
       0,
       {}},
      // Cbc failed an assertion in OsiClpSolverInterface::crunch on the empty row.
      {"an empty row beside an integer",
       integer,
       {{{0, 1, 'B', 0}, {-kInf, kInf, 'C', 0}}, {{-kInf, 0, {0, 0}}, {16.5, 16.5, {1, 1}}}, true},
       "",
       "",
       "(none)",
       0,
       {}},
      // With its cuts, Cbc called 22 optimal.
      {"an optimum that a cut removed",
       {"cbc", "symphony", "bonmin"},
       {{{-kInf, 1, 'I', -3},
         {0, kInf, 'I', 2},
         {0, 5, 'C', 0},
         {3, kInf, 'I', -3},
         {-kInf, kInf, 'I', 2}},
        {{-14.5, kInf, {0, 0, -1, -1, -3}}, {-9, 0, {3, -2, 2, 3, 0}}},
        true},
       "",
       "",
       "(none)",
       23,
       {}},
      // Ipopt went on along the rows, stated twice, to -49.5 and called it locally optimal.
      {"unbounded along a row and its negation",
       {"clp", "cbc", "dylp", "symphony", "bonmin"},
       {{{-kInf, kInf, 'C', 1}, {-kInf, kInf, 'C', 0}}, {{1, 1, {1, 1}}, {-1, -1, {-1, -1}}}},
       "",
       "unbounded",
       "the problem is unbounded"},
      {"a row stated twice",
       {"clp", "cbc", "dylp", "symphony", "bonmin"},
       {{{0, kInf, 'C', 1}, {0, kInf, 'C', 0}}, {{1, 1, {1, 1}}, {1, 1, {1, 1}}}},
       "",
       "optimal",
       "(none)",
       0,
       {0, 1}},
      // More equalities than variables: Ipopt failed.
      {"a row and its double",
       {"clp", "cbc", "dylp", "symphony", "bonmin"},
       {{{0, 10, 'C', 1}}, {{1, 1, {1}}, {2, 2, {2}}}},
       "",
       "optimal",
       "(none)",
       1,
       {1}},
      // DyLP's dual simplex ended in a segmentation fault: no cost, and a free column.
      {"a free column without cost",
       linear,
       {{{0, kInf, 'C', 0}, {0, kInf, 'C', 0}, {1, 3, 'C', 0}, {-kInf, kInf, 'C', 0}},
        {{1, 5, {1, 0, -2, 0}}, {3, kInf, {0, -1, 0, -1}}, {-kInf, -6, {0, -2, -1, 0}}},
        true},
       "",
       "optimal",
       "(none)",
       0,
       {}},
      // SYMPHONY called x1 = 3e20, beyond its infinity, optimal; x1 grows without end.
      {"unbounded beyond SYMPHONY's infinity",
       {"symphony"},
       {{{-kInf, kInf, 'I', 1}, {-kInf, kInf, 'C', 3}, {-kInf, kInf, 'C', -2}, {2, 2, 'I', -2}},
        {{-kInf, 0.5, {0, -1, 0, 2}}, {6, 6, {-3, 0, 0, -3}}, {-3.5, kInf, {-2, 2, 1, -2}}},
        true},
       "",
       "unbounded",
       "the problem is unbounded"},
      // Cbc's Clp failed an assertion in OsiClpSolverInterface::crunch on the row of one entry.
      {"a free integer with a row of one entry",
       integer,
       {{{0, kInf, 'I', 0}, {-kInf, kInf, 'I', -2}},
        {{-3.5, kInf, {0, -2}}, {5, 5, {3, -1}}},
        true},
       "",
       "",
       "(none)",
       10,
       {0, -5}},
      {"an integer that a row of one entry excludes",
       integer,
       {{{0, kInf, 'I', -2}}, {{-0.5, kInf, {2}}, {-5, -5, {1}}}, true},
       "",
       "infeasible",
       ""},
      // Clp's first run stopped at x0 = 3, short of -4.0000105 by a cost of -3e-6 that its
      // prices left unpriced, and printed them.
      {"a small cost along a column that the rows bound",
       {"clp", "cbc"},
       {{{3, kInf, 'C', -3e-6}, {-kInf, 1, 'C', 0}, {-4, 2, 'C', 1}},
        {{-kInf, -5, {2, -2e-7, 3}}, {0, 1, {0, -2, 2}}, {5, kInf, {-2, 2e-7, -3}}}},
       "",
       "",
       "",
       -4 - 3e-6 * (3.5 - 4e-7),
       {3.5 - 4e-7, -4, -4}},
      {"an integer below a column without an upper bound",
       integer,
       {{{0, 4, 'I', 0}, {0, kInf, 'C', 0}}, {{-kInf, 0, {1, -1}}}},
       "",
       "",
       "(none)",
       0,
       {}},
  };
}

TEST(Verdicts, SayOnlyWhatWasProvedAndPointsMeetTheProblem) {
  for (const Case& known : cases()) {
    for (const std::string& solver : known.solvers) {
      SCOPED_TRACE(known.name + " by " + solver);
      const Reported solution = reported(solve(solver, qvil(known.problem), known.options));
      EXPECT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
      std::string type = known.type;
      if (type.empty()) type = solver == "bonmin" ? "locallyOptimal" : "optimal";
      if (type == "optimal" && solver == "bonmin") type = "locallyOptimal";
      // Bonmin's verdicts on purpose.
      const bool verdict = solver == "bonmin" && (type == "infeasible" || type == "unbounded");
      if (verdict) {
        EXPECT_EQ(solution.description, "The problem is " + type);
        type = "error";
      }
      EXPECT_EQ(solution.type, type) << solution.description;
      // Bonmin describes its other statuses in its library's words.
      const bool described = solver != "bonmin" || (type == "error" && !verdict);
      if (described && !known.description.empty()) {
        EXPECT_EQ(solution.description, known.description);
      }
      if (type != "optimal" && type != "locallyOptimal") continue;
      expectFeasible(known.problem, solution.values, 1e-6);
      EXPECT_NEAR(solution.objective, known.objective, 1e-6);
      if (!known.values.empty()) {
        EXPECT_THAT(solution.values, testing::Pointwise(testing::DoubleNear(1e-6), known.values));
      }
      if (!known.reducedCosts.empty() && solver != "symphony") {
        EXPECT_THAT(solution.reducedCosts,
                    testing::Pointwise(testing::DoubleNear(1e-9), known.reducedCosts));
      }
    }
  }
}

TEST(Verdicts, OfSymphonyTakeTheStartingPointOfOneIntegerColumn) {
  const Numbers oneInteger = {{{0, 4, 'I', -2}}, {{-kInf, -3, {-3}}}};
  const std::string start = qvol(
      R"(<solverOptions numberOfSolverOptions="1"><solverOption solver="cbc" name="x"/>
         </solverOptions>)",
      R"(<initialVariableValues numberOfVar="1"><var idx="0" value="1"/></initialVariableValues>)");
  const Reported solution = reported(solve("symphony", qvil(oneInteger), start));
  EXPECT_EQ(solution.type, "optimal");
  EXPECT_THAT(solution.values, testing::ElementsAre(4));
}

TEST(Verdicts, OfCbcStoppedBeforeAnyIntegerPointAreNotInfeasible) {
  const std::string instance = FileUtil::getFileAsString(sourcePath("examples/mip.qvil"));
  const Reported solution =
      reported(solve("cbc", instance,
                     options(R"(<solverOption solver="cbc" name="maxNodes" value="0"/>
                       <solverOption solver="cbc" name="cuts" value="off"/>
                       <solverOption solver="cbc" name="heuristics" value="off"/>)",
                             3)));
  EXPECT_EQ(solution.type, "other");
  EXPECT_EQ(solution.description, "node limit reached");
}

TEST(Verdicts, GiveABasisThatSaysWhereEachValueIs) {
  // Without costs Clp's presolve ended with a basis of two columns for one row, and listed the
  // row, whose activity 0 is inside its bounds, isFree.
  const Numbers withoutCosts = {{{-kInf, 1, 'C', 0}, {-2, 1, 'C', 0}, {-3, 3, 'C', 0}},
                                {{-1, 3, {0, 2, -2}}}};
  // x0 is at its upper bound 1, and Clp listed it at its lower one.
  const Numbers atUpper = {
      {{-4, 1, 'C', 0}, {-kInf, 1, 'C', 2}},
      {{-kInf, 1, {0, -1}}, {-6, kInf, {1, 0}}, {-5, 0, {0, 3}}, {-4, -1, {-1, 0}}},
      true};
  for (const std::string solver : {"clp", "cbc"}) {
    SCOPED_TRACE(solver);
    const XmlDocument first(solve(solver, qvil(withoutCosts)));
    EXPECT_THAT(listed(first, "//constraints/basisStatus/isFree"), testing::IsEmpty());
    EXPECT_EQ(listed(first, "//variables/basisStatus/basic").size() +
                  listed(first, "//constraints/basisStatus/basic").size(),
              1);
    const XmlDocument second(solve(solver, qvil(atUpper)));
    EXPECT_THAT(listed(second, "//variables/basisStatus/atLower"), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace qv::test
