/*
 * Solves two small programs of known optimum with and without solver options, and tells from the
 * verdict or from the printed output whether an option took effect. The instances are strings
 * built once by qvil at start-up. The helper options() wraps option elements into a document
 * through qvol, and solve or run takes instance and options together. Where a test needs what the
 * library printed, it calls run, which gives output and answer document, and reported turns an
 * answer into fields to compare. The tests share nothing but the constant instances, so their
 * order does not matter.
 */
#include "solvers/Problems.h"
#include "support/TestSupport.h"

namespace qv::test {
namespace {

// Both rows bind at the optimum: 3x + 2y = 18 and x + 2y = 11 give x = 3.5 and y = 3.75, worth 5 *
// 3.5 + 4 * 3.75 = 32.5. The upper bounds of 10 stay slack.
const std::string kWorkshop =
    qvil({R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
          R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="2">
          <coef idx="0">5</coef><coef idx="1">4</coef></obj></objectives>)",
          R"(<constraints numberOfConstraints="2"><con ub="18"/><con ub="11"/></constraints>)",
          {{3, 2}, {1, 2}},
          ""});

// The same rows with negated costs and no maxOrMin, which leaves the default sense, a minimum. Its
// optimum is -32.5 at the same point, so a limit on the objective has to change sign with it.
const std::string kWorkshopMinimum =
    qvil({R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
          R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2">
          <coef idx="0">-5</coef><coef idx="1">-4</coef></obj></objectives>)",
          R"(<constraints numberOfConstraints="2"><con ub="18"/><con ub="11"/></constraints>)",
          {{3, 2}, {1, 2}},
          ""});

/// A knapsack whose relaxation is fractional: the optimum, 42, takes branching or cuts, and the
/// relaxation's is 43.1875. As a minimum its objective is negated.
std::string knapsack(const std::string& sense) {
  // Negating the costs keeps the optimal points the same: the minimum is -42 and that of its
  // relaxation -43.1875.
  const int sign = sense == "max" ? 1 : -1;
  // Each value is its weight in the row below plus 1, so a choice is worth its weight plus its
  // number of items. Two choices reach 42: 11 + 12 + 16 = 39 with three items, and 18 + 22 = 40
  // with two. The relaxation takes the first three items whole, for 40, and 3/16 of the fourth,
  // for 3.1875 more. Changing a number here changes the limits and optima that the tests below
  // expect.
  const std::vector<int> values{12, 13, 15, 17, 19, 23};
  std::string coefficients;
  for (size_t i = 0; i < values.size(); ++i) {
    coefficients +=
        "<coef idx=\"" + std::to_string(i) + "\">" + std::to_string(sign * values[i]) + "</coef>";
  }
  return qvil({R"(<variables numberOfVariables="6"><var type="B"/><var type="B"/><var type="B"/>
          <var type="B"/><var type="B"/><var type="B"/></variables>)",
               R"(<objectives numberOfObjectives="1"><obj maxOrMin=")" + sense +
                   R"(" numberOfObjCoef="6">)" + coefficients + "</obj></objectives>",
               R"(<constraints numberOfConstraints="1"><con ub="40"/></constraints>)",
               {{11, 12, 14, 16, 18, 22}},
               ""});
}

const std::string kKnapsack = knapsack("max");
const std::string kKnapsackMinimum = knapsack("min");

// The count goes into the document as given and is not derived from the elements, so a caller who
// passes several must also pass their number.
std::string options(const std::string& elements, int count = 1) {
  return qvol("<solverOptions numberOfSolverOptions=\"" + std::to_string(count) + "\">" + elements +
              "</solverOptions>");
}

// Each case is solved twice, first without options, to show that the solver gets to an optimum by
// itself, and then with them, so that the early stop can only come from the options.
TEST(Options, ReachEachLibraryAndStopItEarly) {
  const std::string noPivots =
      R"(<solverOption solver="osi" name="OsiMaxNumIteration" type="OsiIntParam" value="0"/>)";
  // Clp stops at a bound on the objective that its dual simplex proves, and then also calls the
  // problem infeasible.
  const auto dualLimit = [](const std::string& limit) {
    // The option names no solver, so the same text serves Clp and Cbc. The dual bound of the
    // workshop comes down towards 32.5 as a maximum and passes 40 on the way. As a minimum it
    // climbs towards -32.5 and passes -40.
    return options(R"(<solverOption name="OsiDualObjectiveLimit" type="OsiDblParam" value=")" +
                   limit + R"("/>)");
  };
  // The last two fields are what the limited run must report. The description is compared whole,
  // as it tells which limit ended the run.
  struct Case {
    std::string solver;
    std::string instance;
    std::string options;
    std::string type;
    std::string description;
  };
  // The limits on the knapsack lie around its two optima: 43.1875 does not beat 100, it beats 43
  // where 42 does not, and 42 beats 41. With no nodes allowed, Cbc ends without a point only if
  // cuts, heuristics and preprocessing are all off, since the relaxation alone is fractional.
  for (const Case& limited : std::vector<Case>{
           {"clp", kWorkshop, options(noPivots), "other", "iteration limit reached"},
           {"clp", kWorkshop, dualLimit("40"), "other", "dual objective limit reached"},
           {"clp", kWorkshopMinimum, dualLimit("-40"), "other", "dual objective limit reached"},
           {"cbc", kWorkshopMinimum, dualLimit("-40"), "other", "dual objective limit reached"},
           // Cbc looks only for points that beat the limit. It cuts off the relaxation of the
           // first knapsack, and only the integer points of the next two.
           {"cbc", kKnapsack, dualLimit("100"), "other", "dual objective limit reached"},
           {"cbc", kKnapsack, dualLimit("43"), "other", "dual objective limit reached"},
           {"cbc", kKnapsackMinimum, dualLimit("-43"), "other", "dual objective limit reached"},
           {"cbc", kKnapsack, dualLimit("41"), "optimal", "(none)"},
           // Clp takes a limit this far out for none.
           {"cbc", kKnapsack, dualLimit("1e31"), "optimal", "(none)"},
           {"dylp", kWorkshop, options(noPivots), "other", "iteration limit reached"},
           {"vol", kWorkshop, options(noPivots), "other", "iteration limit reached"},
           {"cbc", kKnapsack,
            options(R"(<solverOption solver="cbc" name="maxNodes" value="0"/>
                       <solverOption solver="cbc" name="cuts" value="off"/>
                       <solverOption solver="cbc" name="heuristics" value="off"/>
                       <solverOption solver="cbc" name="preprocess" value="off"/>)",
                    4),
            "other", "node limit reached"},
           // Its heuristics find the optimum at the root, which is all that it may look at.
           {"cbc", kKnapsack,
            options(R"(<solverOption solver="cbc" name="maxNodes" value="0"/>
                       <solverOption solver="cbc" name="cuts" value="off"/>
                       <solverOption solver="cbc" name="preprocess" value="off"/>)",
                    3),
            "feasible", "node limit reached"},
           {"symphony", kKnapsack,
            options(R"(<solverOption solver="symphony" name="node_limit" value="0"/>)"), "other",
            "node limit reached"},
           {"ipopt", kWorkshop,
            options(R"(<solverOption solver="ipopt" name="max_iter" type="integer" value="1"/>)"),
            "other", "MAXITER_EXCEEDED[IPOPT]: Maximum number of iterations exceeded."},
           {"bonmin", kKnapsack,
            options(R"(<solverOption name="node_limit" type="integer" value="0"/>)"), "other",
            "LIMIT_EXCEEDED[BONMIN]: A resource limit was exceeded, we provide the current "
            "solution."},
       }) {
    SCOPED_TRACE(limited.solver + " with " + limited.options);
    const Reported unlimited = reported(solve(limited.solver, limited.instance));
    if (limited.solver == "vol") {
      // Vol's point meets the rows only within its own tolerance, which is too wide to prove it.
      EXPECT_EQ(unlimited.description,
                "the library called a point optimal that does not meet the problem");
    } else {
      // Ipopt and Bonmin claim no more than a local optimum, the others a global one.
      EXPECT_THAT(unlimited.type, testing::AnyOf("optimal", "locallyOptimal"));
    }
    const Reported solution = reported(solve(limited.solver, limited.instance, limited.options));
    EXPECT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
    EXPECT_EQ(solution.type, limited.type);
    EXPECT_EQ(solution.description, limited.description);
    // The last two items fill the knapsack exactly, 18 + 22 = 40, and are worth 19 + 23 = 42. The
    // type is still only "feasible", as the search ended before it could prove the point optimal.
    if (limited.type == "feasible") {
      EXPECT_EQ(solution.values, (std::vector<double>{0, 0, 0, 0, 1, 1}));
    }
    // The knapsack has more than one optimal point.
    if (limited.type == "feasible" || limited.type == "optimal") {
      EXPECT_EQ(solution.objective, 42);
    }
  }
}

// Two options name no solver and one names Symphony. The run must neither fail on the first two
// nor lose the optimum.
TEST(Options, ThatSymphonyDoesNotKnowAreLeftToTheOthers) {
  const Reported solution =
      reported(solve("symphony", kKnapsack,
                     options(R"(<solverOption name="mu_strategy" value="adaptive"/>
                       <solverOption name="presolve"/>
                       <solverOption solver="symphony" name="gap_limit" value="1e-9"/>)",
                             3)));
  EXPECT_EQ(solution.type, "optimal") << solution.generalMessage;
  EXPECT_EQ(solution.objective, 42);
}

// Without options the words include "-log=0". With any options it is gone, even if they are all
// for another solver, as in the second case. An option for "osi" adds no word, and one without a
// value becomes a bare word.
TEST(Options, BecomeTheWordsOfCbc) {
  struct Case {
    std::string options;
    std::vector<std::string> words;
    /// Cbc takes the word after one without a value for its value, here "-solve", which it
    /// refuses, and then leaves the problem unsolved.
    bool solves = true;
  };
  for (const Case& words : std::vector<Case>{
           {"", {"QV", "-preprocess=off", "-log=0", "-solve", "-quit"}},
           {options(R"(<solverOption solver="ipopt" name="tol" type="numeric" value="1"/>)"),
            {"QV", "-preprocess=off", "-solve", "-quit"}},
           {options(R"(<solverOption solver="cbc" name="maxNodes" value="100"/>
                       <solverOption solver="cbc" name="presolve"/>
                       <solverOption solver="osi" name="OsiDoScale" type="OsiHintParam"/>)",
                    3),
            {"QV", "-preprocess=off", "-maxNodes=100", "-presolve", "-solve", "-quit"},
            false},
       }) {
    // The words are matched as one unbroken block that begins at the announcement of the call, so
    // an extra word, a missing one or another order fails the test.
    const SolverRun cbc = run("cbc", kKnapsack, words.options);
    std::string expected = "CALLING THE CBC SOLVER CBCMAIN1()\n";
    for (const std::string& word : words.words) expected += "Cbc Option: " + word + "\n";
    EXPECT_THAT(cbc.output, testing::HasSubstr(expected));
    const Reported solution = reported(cbc.document);
    if (words.solves) {
      EXPECT_EQ(solution.objective, 42) << cbc.output;
    } else {
      // A refused word makes the whole run an error, not a verdict on the problem.
      EXPECT_EQ(solution.generalStatus, "error");
      EXPECT_EQ(solution.generalMessage,
                "Cbc did not solve the problem: it refused a command word or the model");
    }
  }
}

TEST(Options, StartIpoptWhereTheyLeaveIt) {
  // The objective at the first point: 5 * 2 + 4 * 1.7171, the default of the variable without a
  // value.
  const std::string start = R"(<initialVariableValues numberOfVar="1">
                                 <var idx="0" value="2"/></initialVariableValues>)";
  const std::string printing = R"(<solverOptions numberOfSolverOptions="1">
      <solverOption solver="ipopt" name="print_level" type="integer" value="5"/></solverOptions>)";
  // The options and the start are separate sections, so qvol is called directly here, as options()
  // passes only the first.
  const SolverRun ipopt = run("ipopt", kWorkshop, qvol(printing, start));
  // The row of iteration 0 in Ipopt's table shows the objective at the start, before any step.
  // Both starting values lie well inside 0 to 10, so Ipopt has no need to push them off a bound,
  // which would change the number.
  EXPECT_THAT(ipopt.output, testing::HasSubstr("   0  1.6868400e+01"));
  EXPECT_NEAR(reported(ipopt.document).objective, 32.5, 1e-6);
}

// The options differ in category and type, and the limit of 100 nodes leaves enough room to reach
// 42.
TEST(Options, AreAnnouncedByBonminUnderTheirKeys) {
  const SolverRun bonmin =
      run("bonmin", kKnapsack,
          options(R"(<solverOption category="cbc" name="node_limit" type="integer" value="100"/>
                 <solverOption solver="bonmin" name="allowable_gap" type="numeric" value="1e-6"/>
                 <solverOption category="ipopt" name="mu_strategy" type="string" value="adaptive"/>
                 <solverOption solver="bonmin" name="ignored" type="boolean" value="true"/>)",
                  4));
  // The numeric line shows the value and not the name, printed anew from the number, so "1e-6"
  // comes out as "1e-06". Only the option of category "cbc" has a second line. The expected text
  // ends before the boolean option, so nothing is asserted of it.
  EXPECT_THAT(bonmin.output, testing::HasSubstr("FOUND AN INTEGER OPTION  node_limit\n"
                                                "SETTING INTEGER CBC OPTION\n"
                                                "FOUND A  NUMERIC OPTION  1e-06\n"
                                                "FOUND A STRING OPTION  mu_strategy\n"));
  const Reported solution = reported(bonmin.document);
  EXPECT_EQ(solution.generalMessage, "Bonmin solver finishes to the end.");
  EXPECT_EQ(solution.objective, 42);
}

TEST(Options, ChooseTheAlgorithmOfBonmin) {
  // Only outer approximation tells of its iterations.
  const std::string outerApproximation = "OA0008I OA  converged";
  // Each literal becomes a std::string, so that the comparison with "B-OA" below compares text and
  // not pointers. The empty name stands for a run without any options, which must behave like
  // "B-BB".
  for (const std::string algorithm : {"", "B-BB", "B-OA"}) {
    SCOPED_TRACE(algorithm);
    const std::string choice =
        R"(<solverOption name="algorithm" type="string" value=")" + algorithm + R"("/>)";
    const SolverRun bonmin = run("bonmin", kKnapsack, algorithm.empty() ? "" : options(choice));
    EXPECT_THAT(bonmin.output, testing::Not(testing::HasSubstr("WARNING")));
    // Comparing the two truth values checks both directions: the message must appear with "B-OA"
    // and must be absent otherwise.
    EXPECT_EQ(bonmin.output.find(outerApproximation) != std::string::npos, algorithm == "B-OA");
    EXPECT_EQ(reported(bonmin.document).objective, 42);
  }
}

}  // namespace
}  // namespace qv::test
