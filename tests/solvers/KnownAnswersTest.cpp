/*
 * Runs small problems whose answers can be checked by hand through the solvers and compares what
 * they report with those answers. A table of problems feeds the first two tests: one checks
 * status, objective and point, the other compares the duals of different solvers on the same
 * problem. The other two tests build their own problems, for a column that can run to infinity and
 * for the bounds that a basis names. In each test a problem is written out as an instance
 * document, solved by a solver chosen by name, and the result document is read back, so writing,
 * solving and reporting are tested together.
 */
#include <cmath>

#include "solvers/Problems.h"
#include "solvers/ResultParts.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

// What is mathematically true of a problem, whichever solver runs. The solvers word the same truth
// differently, and expected() turns an outcome into the words of one solver.
enum class Outcome { optimum, infeasible, unbounded };

// Also a marker: the duals test takes only the entries whose solver list equals this one, in the
// same order. An entry that spells out a shorter list is left out of that comparison.
const std::vector<std::string> kAllSolvers = {"clp",      "cbc",   "dylp",   "vol",
                                              "symphony", "ipopt", "bonmin", "couenne"};

// One row of the table: a problem, the solvers to run on it, and the answer they must agree on.
// Objective and values are read only for an optimum, so infeasible and unbounded entries leave
// them at their defaults.
struct KnownAnswer {
  std::string name;
  Problem problem;
  // The solvers that are run on this problem; one that is not listed is not tried on it.
  std::vector<std::string> solvers;
  Outcome outcome;
  // The optimum as the problem states it, with the objective's constant included and the sign of a
  // maximum kept.
  double objective = 0;
  // One value for each variable, in their order. The comparison also checks the length, so a
  // problem without variables leaves this empty. The optimal point has to be unique, or a solver
  // could rightly report another one.
  std::vector<double> values = {};
};

// Maximize 5x + 4y subject to 3x + 2y <= 18 and x + 2y <= 11. Both rows are tight at the optimum:
// subtracting them gives 2x = 7, so x = 3.5 and y = 3.75, and the objective is 17.5 + 15 = 32.5.
const Problem kWorkshop = {
    R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
    R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="2">
         <coef idx="0">5</coef><coef idx="1">4</coef></obj></objectives>)",
    R"(<constraints numberOfConstraints="2"><con ub="18"/><con ub="11"/></constraints>)",
    {{3, 2}, {1, 2}},
    ""};

// Builds the table anew on each call. Variants of a problem are made by copying it and editing the
// copy's XML text, so the pieces of text that the edits look for have to stay in the originals.
std::vector<KnownAnswer> knownAnswers() {
  const std::vector<std::string> nonlinearSolvers = {"ipopt", "bonmin", "couenne"};
  const std::vector<std::string> integerSolvers = {"cbc", "symphony", "bonmin", "couenne"};
  // The same rows and objective over whole numbers. The optimum moves from (3.5, 3.75) to (4, 3),
  // which uses 12 + 6 = 18 of the first row and 10 of the second and gives 20 + 12 = 32. Rounding
  // down to (3, 3) would give only 27.
  Problem integerWorkshop = kWorkshop;
  integerWorkshop.variables =
      R"(<variables numberOfVariables="2"><var type="I" ub="10"/><var type="I" ub="10"/></variables>)";
  // The first objective is the minimum of 1 + x + 3y with x + y >= 2, which is 3 at (2, 0). The
  // second would pull y to its upper bound of 10, so a solver that took it, or mixed the two,
  // would report a different point.
  const Problem twoObjectives = {
      R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
      R"(<objectives numberOfObjectives="2">
           <obj constant="1" numberOfObjCoef="2"><coef idx="0">1</coef><coef idx="1">3</coef></obj>
           <obj maxOrMin="max" numberOfObjCoef="1"><coef idx="1">100</coef></obj></objectives>)",
      R"(<constraints numberOfConstraints="1"><con lb="2"/></constraints>)",
      {{1, 1}},
      ""};
  // A copy whose second objective has NaN for both its coefficient and its constant. The answer
  // has to stay that of the first objective, so a NaN that leaked into the solve would show in the
  // result.
  Problem undefinedSecond = twoObjectives;
  // A reference to the text of all objectives, not of the second alone, so the edits below must
  // find their place within it.
  std::string& second = undefinedSecond.objectives;
  // The search runs from the end and finds the coefficient 100 of the last objective.
  second.replace(second.rfind("100"), 3, "NaN");
  // Only the second objective states maxOrMin, so the first match lies in it. A replaced length of
  // 0 makes this an insertion before that attribute.
  second.replace(second.find("maxOrMin"), 0, "constant=\"NaN\" ");
  // Coefficients are given as dense rows, one number for each variable. Where constraints are
  // stated but the rows are empty, a row consists of its constant, quadratic or nonlinear terms
  // alone. In the entry "constants", for example, x + y >= 2 and x - y <= 1 are both tight at
  // (1.5, 0.5), and the objective is 3 + 1.5 + 1 = 5.5.
  return {
      {"maximum", kWorkshop, kAllSolvers, Outcome::optimum, 32.5, {3.5, 3.75}},
      // Constants in the objective and in a row: x + y + 1 >= 3.
      {"constants",
       {R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj constant="3" numberOfObjCoef="2">
             <coef idx="0">1</coef><coef idx="1">2</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="2"><con lb="3" constant="1"/><con ub="1"/></constraints>)",
        {{1, 1}, {1, -1}},
        ""},
       kAllSolvers,
       Outcome::optimum,
       5.5,
       {1.5, 0.5}},
      {"ranges",
       {R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
             <coef idx="0">-1</coef><coef idx="1">-2</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="2"><con lb="1" ub="4"/><con lb="-1" ub="1"/></constraints>)",
        {{1, 1}, {1, -1}},
        ""},
       kAllSolvers,
       Outcome::optimum,
       -6.5,
       {1.5, 2.5}},
      // Only the first objective counts, here the cheaper way round.
      {"two objectives", twoObjectives, kAllSolvers, Outcome::optimum, 3, {2, 0}},
      {"undefined second objective", undefinedSecond, kAllSolvers, Outcome::optimum, 3, {2, 0}},
      {"no constraints",
       {R"(<variables numberOfVariables="2"><var lb="1" ub="3"/><var lb="-1" ub="2"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
             <coef idx="0">1</coef><coef idx="1">-2</coef></obj></objectives>)",
        "",
        {},
        ""},
       {"clp", "cbc", "dylp", "vol", "ipopt", "bonmin", "couenne"},
       Outcome::optimum,
       -3,
       {1, 2}},
      {"no variables",
       {R"(<variables numberOfVariables="0"/>)",
        R"(<objectives numberOfObjectives="1"><obj constant="7"/></objectives>)",
        "",
        {},
        ""},
       {"clp", "cbc", "dylp", "vol", "ipopt"},
       Outcome::optimum,
       7},
      // Rows of constants alone, met or not, and more of them than variables.
      {"constant rows",
       {R"(<variables numberOfVariables="1"><var ub="4"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">-1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="2"><con constant="1" lb="0" ub="2"/>
             <con constant="-1" ub="0"/></constraints>)",
        {},
        ""},
       {"clp", "cbc", "dylp", "vol", "ipopt", "bonmin", "couenne"},
       Outcome::optimum,
       -4,
       {4}},
      {"unmet constant row",
       {R"(<variables numberOfVariables="1"><var ub="4"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">-1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="2"><con/><con constant="5" ub="2"/></constraints>)",
        {},
        ""},
       {"clp", "cbc", "dylp", "vol", "ipopt", "bonmin", "couenne"},
       Outcome::infeasible},
      {"crossed bounds",
       {R"(<variables numberOfVariables="2"><var lb="3" ub="1"/><var ub="4"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="10"/></constraints>)",
        {{1, 1}},
        ""},
       {"clp", "cbc", "dylp", "vol", "symphony", "couenne"},
       Outcome::infeasible},
      {"infeasible",
       {R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="2"><con lb="5"/><con ub="3"/></constraints>)",
        {{1, 1}, {1, 1}},
        ""},
       kAllSolvers,
       Outcome::infeasible},
      {"unbounded",
       {R"(<variables numberOfVariables="2"><var/><var/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
             <coef idx="0">-1</coef><coef idx="1">-1</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="1"/></constraints>)",
        {{1, -1}},
        ""},
       {"clp", "cbc", "dylp", "symphony", "ipopt", "bonmin", "couenne"},
       Outcome::unbounded},
      // Clp's dual simplex called this one primal infeasible: x1 = -10, x2 = 0 meets the row.
      {"unbounded with free columns",
       {R"(<variables numberOfVariables="3"><var ub="4"/><var lb="-INF" ub="4"/><var lb="-INF"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="3">
             <coef idx="0">1</coef><coef idx="1">-3</coef><coef idx="2">-1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="-2.5"/></constraints>)",
        {{0, 2, 2}},
        ""},
       {"clp", "cbc", "dylp", "symphony", "couenne"},
       Outcome::unbounded},
      // The last two rows ask for 2 x0 + 2.5 <= x2 <= x0 + 0.25 with x0 >= 1, but x1 is a ray
      // along which the objective grows: SYMPHONY called it unbounded.
      {"infeasible with a ray",
       {R"(<variables numberOfVariables="3"><var lb="1"/><var/><var lb="1"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="3">
             <coef idx="0">3</coef><coef idx="1">3</coef><coef idx="2">-1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="3"><con ub="7"/><con ub="-2.5"/><con lb="-0.5"/>
           </constraints>)",
        {{-1, -3, 2}, {2, 0, -1}, {2, 0, -2}},
        ""},
       {"clp", "cbc", "dylp", "symphony", "couenne"},
       Outcome::infeasible},
      // 2 x + 2 y is even, and the row asks for 1.5 to 1.7: only the relaxation is feasible.
      {"integers infeasible",
       {R"(<variables numberOfVariables="2"><var type="I" ub="4"/><var type="I" ub="4"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">1</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="1"><con lb="1.5" ub="1.7"/></constraints>)",
        {{2, 2}},
        ""},
       integerSolvers,
       Outcome::infeasible},
      {"integers", integerWorkshop, integerSolvers, Outcome::optimum, 32, {4, 3}},
      // SYMPHONY called both infeasible, and Cbc failed an assertion on the second.
      {"integers with a row without bounds",
       {R"(<variables numberOfVariables="2"><var type="I" lb="1" ub="2"/><var type="I" ub="3"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="2">
             <coef idx="0">1</coef><coef idx="1">1</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="2"><con/><con ub="5"/></constraints>)",
        {{2, 0}, {1, 1}},
        ""},
       integerSolvers,
       Outcome::optimum,
       5,
       {2, 3}},
      {"integers with a row without bounds, another objective",
       {R"(<variables numberOfVariables="2"><var type="I" lb="1" ub="2"/><var type="I" ub="3"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="2">
             <coef idx="0">1</coef><coef idx="1">2</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="2"><con/><con ub="4"/></constraints>)",
        {{2, 0}, {1, 1}},
        ""},
       integerSolvers,
       Outcome::optimum,
       7,
       {1, 3}},
      // SYMPHONY ended in a segmentation fault on one integer column.
      {"one integer column",
       {R"(<variables numberOfVariables="1"><var type="I" ub="4"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">-2</coef></obj>
           </objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="-3"/></constraints>)",
        {{-3}},
        ""},
       integerSolvers,
       Outcome::optimum,
       -8,
       {4}},
      {"binaries",
       {R"(<variables numberOfVariables="3"><var type="B"/><var type="B"/><var type="B"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="3">
             <coef idx="0">3</coef><coef idx="1">4</coef><coef idx="2">5</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="5"/></constraints>)",
        {{2, 3, 4}},
        ""},
       integerSolvers,
       Outcome::optimum,
       7,
       {1, 1, 0}},
      {"quadratic objective",
       {R"(<variables numberOfVariables="2"><var/><var/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        R"(<constraints numberOfConstraints="1"><con lb="1" ub="1"/></constraints>)",
        {{1, 1}},
        R"(<quadraticCoefficients numberOfQuadraticTerms="3">
             <qTerm idx="-1" idxOne="0" idxTwo="0" coef="2"/>
             <qTerm idx="-1" idxOne="0" idxTwo="1" coef="2"/>
             <qTerm idx="-1" idxOne="1" idxTwo="1" coef="4"/></quadraticCoefficients>)"},
       nonlinearSolvers,
       Outcome::optimum,
       1.75,
       {0.75, 0.25}},
      {"quadratic row",
       {R"(<variables numberOfVariables="2"><var lb="-10" ub="10"/><var lb="-10" ub="10"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
             <coef idx="0">1</coef><coef idx="1">1</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="2"/></constraints>)",
        {},
        R"(<quadraticCoefficients numberOfQuadraticTerms="2">
             <qTerm idx="0" idxOne="0" idxTwo="0" coef="1"/>
             <qTerm idx="0" idxOne="1" idxTwo="1" coef="1"/></quadraticCoefficients>)"},
       nonlinearSolvers,
       Outcome::optimum,
       -2,
       {-1, -1}},
      // The least x + y with x y >= 4, and a maximization of 5 - (x - 1)^2 beside it.
      {"nonlinear row",
       {R"(<variables numberOfVariables="2"><var lb=".1" ub="10"/><var lb=".1" ub="10"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
             <coef idx="0">1</coef><coef idx="1">1</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con lb="4"/></constraints>)",
        {},
        R"(<nonlinearExpressions numberOfNonlinearExpressions="1">
             <nl idx="0"><times><variable idx="0"/><variable idx="1"/></times></nl>
           </nonlinearExpressions>)"},
       nonlinearSolvers,
       Outcome::optimum,
       4,
       {2, 2}},
      {"nonlinear maximum",
       {R"(<variables numberOfVariables="1"><var lb="-10" ub="10"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" constant="5"/></objectives>)",
        "",
        {},
        R"(<nonlinearExpressions numberOfNonlinearExpressions="1">
             <nl idx="-1"><negate><square><minus><variable idx="0"/><number value="1"/></minus>
             </square></negate></nl></nonlinearExpressions>)"},
       nonlinearSolvers,
       Outcome::optimum,
       5,
       {1}},
      // A convex MINLP: the nearest integer point to (2.5, 1.5) with x + y <= 3.
      {"convex MINLP",
       {R"(<variables numberOfVariables="2"><var type="I" ub="5"/><var type="I" ub="5"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="3"/></constraints>)",
        {{1, 1}},
        R"(<nonlinearExpressions numberOfNonlinearExpressions="1">
             <nl idx="-1"><plus>
               <square><minus><variable idx="0"/><number value="2.5"/></minus></square>
               <square><minus><variable idx="1"/><number value="1.5"/></minus></square>
             </plus></nl></nonlinearExpressions>)"},
       {"bonmin", "couenne"},
       Outcome::optimum,
       0.5,
       {2, 1}},
  };
}

/// The words of a reported status; an empty description is not compared.
struct Words {
  // Compared for each solver and outcome, except for Vol at an optimum, which may report either of
  // two types.
  std::string_view type;
  // Both members view string literals in expected(), which live as long as the program, so a
  // returned Words does not dangle.
  std::string_view description;
};

/// The words of the reported status. Bonmin tells "error" for a problem without an optimum, and
/// Couenne for one whose relaxation is unbounded.
Words expected(const std::string& solver, Outcome outcome) {
  // Bonmin differs from the others in all three outcomes, so the test for it is made once.
  const bool bonmin = solver == "bonmin";
  // This has to come before the switch, which would otherwise expect "unbounded" of Couenne. The
  // description is left empty, so only the type is checked.
  if (solver == "couenne" && outcome == Outcome::unbounded) return {"error", ""};
  switch (outcome) {
    case Outcome::optimum:
      // Ipopt and Bonmin claim a local optimum even on a linear problem, where a local optimum is
      // also a global one.
      return {bonmin || solver == "ipopt" ? "locallyOptimal" : "optimal", ""};
    case Outcome::infeasible:
      // Both outcomes have the type "error" with Bonmin, so the description is what tells
      // infeasible from unbounded. The type is spelled out on both sides because a conditional
      // expression cannot take bare braces.
      return bonmin ? Words{"error", "The problem is infeasible"} : Words{"infeasible", ""};
    case Outcome::unbounded:
      return bonmin ? Words{"error", "The problem is unbounded"} : Words{"unbounded", ""};
  }
  // Each enumerator returns above. This line keeps any other value from running off the end of the
  // function, which would be undefined behavior.
  return {};
}

// Each entry is solved by each of its solvers twice, with the matrix written by rows and by
// columns, and both forms have to give the same answer. The checks are EXPECTs, so one failing
// combination does not hide the ones after it.
TEST(KnownAnswers, AreFoundByEverySolverThatTakesTheProblem) {
  for (const KnownAnswer& known : knownAnswers()) {
    for (const bool columnMajor : {false, true}) {
      // The instance depends on the layout but not on the solver, so all solvers of an entry read
      // the same text.
      const std::string instance = qvil(known.problem, columnMajor);
      for (const std::string& solver : known.solvers) {
        SCOPED_TRACE(known.name + " by " + solver + (columnMajor ? ", by columns" : ", by rows"));
        const Reported solution = reported(solve(solver, instance));
        // The general status tells whether the run itself went well. It has to be "normal" for
        // infeasible and unbounded problems too, even where the solution's type is "error".
        EXPECT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
        // Vol's point is approximate, and "optimal" only where it meets the rows within Vol's
        // tolerance; it often stops before.
        const Words status = expected(solver, known.outcome);
        // The leniency covers optima only: on an infeasible problem Vol has to say "infeasible"
        // like the others.
        if (solver == "vol" && known.outcome == Outcome::optimum) {
          EXPECT_THAT(solution.type, testing::AnyOf("optimal", "other"));
        } else {
          EXPECT_EQ(solution.type, status.type) << solution.description;
        }

        // In practice this checks Bonmin on infeasible and unbounded problems, the two cases for
        // which expected() gives a description.
        if (!status.description.empty()) {
          EXPECT_EQ(solution.description, status.description);
        }
        // Without an optimum there is no known objective or point to compare, whatever the solver
        // may report as its last one.
        if (known.outcome != Outcome::optimum) continue;
        // An absolute tolerance, used for the objective and for each value. At the optimum of 32.5
        // Vol may report from 32.3 to 32.7, and the other solvers may miss it by a millionth.
        const double tolerance = solver == "vol" ? 0.2 : 1e-6;
        EXPECT_NEAR(solution.objective, known.objective, tolerance);
        // Pointwise also fails where the numbers of values differ, so a missing point does not
        // pass.
        EXPECT_THAT(solution.values,
                    testing::Pointwise(testing::DoubleNear(tolerance), known.values));
      }
    }
  }
}

// Takes Clp's duals as the reference, since the table holds none, and compares the other solvers
// with them. This checks that they agree in size, sign and order of rows. It works because the
// duals are unique in these problems: those of the workshop are 1.5 and 0.5 in size, from 3p + q =
// 5 and 2p + 2q = 4.
TEST(KnownAnswers, HaveTheSameDualsFromEverySolverThatGivesThem) {
  // Ipopt stopped by its iteration limit near the end: its duals keep the sign of the end.
  const std::string stoppedEarly = qvol(R"(<solverOptions numberOfSolverOptions="1">
      <solverOption solver="ipopt" name="max_iter" type="integer" value="4"/></solverOptions>)");
  for (const KnownAnswer& known : knownAnswers()) {
    // Keeps the optima that are run by the full list of solvers. All of them have at least one
    // row, which the check for duals below relies on.
    if (known.outcome != Outcome::optimum || known.solvers != kAllSolvers) continue;
    for (const bool columnMajor : {false, true}) {
      SCOPED_TRACE(known.name + (columnMajor ? ", by columns" : ", by rows"));
      const std::string instance = qvil(known.problem, columnMajor);
      const Reported clp = reported(solve("clp", instance));
      // Two empty lists would match each other, so the comparisons below would pass without
      // comparing anything. As an ASSERT it ends the whole test, because nothing can be judged
      // without the reference.
      ASSERT_FALSE(clp.duals.empty());
      // One reduced cost for each variable, counted against the known point.
      ASSERT_EQ(clp.reducedCosts.size(), known.values.size());
      const Reported dylp = reported(solve("dylp", instance));
      // Two simplex codes that end at the same basis differ only by rounding, hence 1e-9. Ipopt
      // approaches the optimum from the interior and is given 1e-6 below.
      EXPECT_THAT(dylp.duals, testing::Pointwise(testing::DoubleNear(1e-9), clp.duals));
      EXPECT_THAT(dylp.reducedCosts,
                  testing::Pointwise(testing::DoubleNear(1e-9), clp.reducedCosts));

      const Reported converged = reported(solve("ipopt", instance));
      EXPECT_THAT(converged.duals, testing::Pointwise(testing::DoubleNear(1e-6), clp.duals));
      EXPECT_THAT(converged.reducedCosts,
                  testing::Pointwise(testing::DoubleNear(1e-6), clp.reducedCosts));
      const Reported stopped = reported(solve("ipopt", instance, stoppedEarly));
      // A run cut off by its limit may not claim an optimum, though it still reports the duals it
      // has reached.
      EXPECT_EQ(stopped.type, "other") << stopped.description;
      // The tolerance is wide because the run is unfinished, yet narrow enough to catch a wrong
      // sign: the smallest dual among these problems is 0.5 in size, so a flipped one would be off
      // by at least 1.
      EXPECT_THAT(stopped.duals, testing::Pointwise(testing::DoubleNear(0.05), clp.duals));
    }
  }
}

// Goes through all sixteen combinations of column type, direction, free row and feasibility. An
// improving ray alone does not make a problem unbounded: some point has to meet the rows first, so
// a solver that looks only at the cost of x0 fails the infeasible half.
TEST(KnownAnswers, ColumnThatNoRowHoldsBackMakesOnlyAFeasibleProblemUnbounded) {
  // x0 is in no row, or only in one without bounds, and its cost pulls it to an infinite bound:
  // min -x0 over x0 >= 0, or max -x0 over x0 <= -2. The problem is unbounded where the row on x1,
  // 0 <= x1 <= 0.5, can be met (x1 >= 0.2) and infeasible where it cannot (x1 >= 1).
  for (const bool integer : {false, true}) {
    for (const bool maximize : {false, true}) {
      for (const bool freeRow : {false, true}) {
        for (const bool feasible : {false, true}) {
          // The leading space lets the attribute follow the tag name directly, and an empty string
          // leaves x0 continuous. Only x0 changes its type; x1 stays continuous in each case.
          const std::string type = integer ? R"( type="I")" : "";
          // The cost of x1 changes sign with the direction, 1 for the minimum and -1 for the
          // maximum, so x1 is drawn down to its row's bound either way and x0 alone can make the
          // objective grow without end. The second row has no bounds, so its coefficient of 3 on
          // x0 restricts nothing.
          const Problem problem = {
              "<variables numberOfVariables=\"2\"><var" + type +
                  (maximize ? R"( lb="-INF" ub="-2")" : "") + R"(/><var ub=".5"/></variables>)",
              std::string(R"(<objectives numberOfObjectives="1"><obj maxOrMin=")") +
                  (maximize ? "max" : "min") + R"(" numberOfObjCoef="2"><coef idx="0">-1</coef>
                  <coef idx="1">)" +
                  (maximize ? "-1" : "1") + "</coef></obj></objectives>",
              std::string(R"(<constraints numberOfConstraints="2"><con lb=")") +
                  (feasible ? ".2" : "1") + R"("/><con/></constraints>)",
              {{0, 1}, {freeRow ? 3.0 : 0.0, 1}},
              ""};
          // These two are run with x0 integer as well as continuous, while the purely linear
          // solvers join only when it is continuous.
          std::vector<std::string> solvers = {"cbc", "symphony"};
          if (!integer) solvers.insert(solvers.end(), {"clp", "dylp"});
          // Vol stops at its iteration limit on the feasible rest, as ever before an optimum.
          if (!integer && !feasible) solvers.emplace_back("vol");
          for (const std::string& solver : solvers) {
            SCOPED_TRACE(solver + (integer ? ", integer" : "") + (maximize ? ", max" : ", min") +
                         (freeRow ? ", in a free row" : "") +
                         (feasible ? ", feasible" : ", infeasible"));
            // Kept as text because it is read twice, once for the reported solution and once for
            // the basis.
            const std::string document = solve(solver, qvil(problem));
            const Reported solution = reported(document);
            EXPECT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
            if (feasible) {
              EXPECT_EQ(solution.type, "unbounded");
              // The same words are expected from each solver here, unlike in the table test, where
              // the description of an unbounded problem is compared only for Bonmin.
              EXPECT_EQ(solution.description, "the problem is unbounded");
              // A basis belongs to an optimum.
              EXPECT_EQ(XmlDocument(document).text("//basisStatus"), "(none)");
            } else {
              EXPECT_EQ(solution.type, "infeasible") << solution.description;
            }
          }
        }
      }
    }
  }
}

// The optimum has as many basic members as there are rows: x0, x1, x2 and the slack row 2 make
// four. Rows 0 and 1 meet where x0 + 2 x1 = 6 and 3 x0 + x1 = 9, which gives (2.4, 1.8), and x0 -
// x1 = 0.6 lies strictly within row 2.
TEST(KnownAnswers, TellWhichBoundEachRowAndColumnOfTheBasisIsAt) {
  // At the one optimum (2.4, 1.8, 2, 3, 1) rows 0 and 1 are tight at their upper and lower
  // bounds, row 2 is slack, and row 3 is an equality.
  const std::string variables = R"(<variables numberOfVariables="5">
      <var ub="10"/><var ub="10"/><var ub="10"/><var ub="3"/><var lb="1" ub="5"/></variables>)";
  // x2 has no cost, and its equality row fixes it at 2, strictly between its bounds of 0 and 10,
  // so it is basic. The costs push x3 to its upper bound of 3 and x4 to its lower bound of 1.
  const std::string minimum = R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="4">
      <coef idx="0">-1</coef><coef idx="1">-1</coef><coef idx="3">-1</coef><coef idx="4">1</coef>
      </obj></objectives>)";
  // The minimum with all signs turned, so the optimal point is the same. The named bounds have to
  // be the same too: negating a maximum to solve it must not swap upper and lower in the report.
  const std::string maximum = R"(<objectives numberOfObjectives="1">
      <obj maxOrMin="max" numberOfObjCoef="4"><coef idx="0">1</coef><coef idx="1">1</coef>
      <coef idx="3">1</coef><coef idx="4">-1</coef></obj></objectives>)";
  const std::string oneSided = R"(<constraints numberOfConstraints="4">
      <con ub="6"/><con lb="-9"/><con lb="-1" ub="1"/><con lb="2" ub="2"/></constraints>)";
  // The added bounds of -50 and 50 are out of reach, since row 0 is at least 0 and row 1 at most 0
  // over the variables' bounds. A row with two finite bounds therefore has to be reported at the
  // one it meets, just like a row with one.
  const std::string ranged = R"(<constraints numberOfConstraints="4">
      <con lb="-50" ub="6"/><con lb="-9" ub="50"/><con lb="-1" ub="1"/><con lb="2" ub="2"/>
      </constraints>)";
  const std::vector<std::vector<double>> rows = {
      {1, 2, 0, 0, 0}, {-3, -1, 0, 0, 0}, {1, -1, 0, 0, 0}, {0, 0, 1, 0, 0}};

  for (const std::string& objective : {minimum, maximum}) {
    for (const std::string& constraints : {oneSided, ranged}) {
      const std::string instance = qvil({variables, objective, constraints, rows, ""});
      // The loop variable is a std::string, not a pointer to characters, so that the trace below
      // can append to it.
      for (const std::string solver : {"clp", "cbc"}) {
        SCOPED_TRACE(solver + (objective == minimum ? ", minimum" : ", maximum") +
                     (constraints == ranged ? ", ranges" : ""));
        const XmlDocument result(solve(solver, instance));
        // Collects the indices of the variables listed under one basis state; the next helper does
        // the same for the rows.
        const auto variablesAt = [&](const std::string& state) {
          return listed(result, "//variables/basisStatus/" + state);
        };
        const auto rowsAt = [&](const std::string& state) {
          return listed(result, "//constraints/basisStatus/" + state);
        };
        // The three lists together name each of the five variables exactly once, and each list has
        // to be in ascending order.
        EXPECT_THAT(variablesAt("basic"), testing::ElementsAre(0, 1, 2));
        EXPECT_THAT(variablesAt("atUpper"), testing::ElementsAre(3));
        EXPECT_THAT(variablesAt("atLower"), testing::ElementsAre(4));
        EXPECT_THAT(rowsAt("basic"), testing::ElementsAre(2));
        // Only a superset can be asked for, since row 3 may stand in this list or in the one for
        // lower bounds.
        EXPECT_THAT(rowsAt("atUpper"), testing::IsSupersetOf({0}));
        EXPECT_THAT(rowsAt("atLower"), testing::IsSupersetOf({1}));
        // The equality is at both bounds, and so in either list.
        std::vector<int> tight = rowsAt("atLower");
        std::ranges::copy(rowsAt("atUpper"), std::back_inserter(tight));
        // Each index may occur once, so row 3 has to be in exactly one of the two lists: in both,
        // it would appear twice here, and in neither, it would be missing.
        EXPECT_THAT(tight, testing::UnorderedElementsAre(0, 1, 3));
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
