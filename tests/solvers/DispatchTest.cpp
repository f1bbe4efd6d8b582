/*
 * Checks how a solver is chosen by name and by the kind of program, and how a run behaves when it
 * is conservative, refused or repeated. One small program serves the tests, max x with x at most 3
 * and a row that holds x to 2.5, with the variable type and a quadratic term varied by case. Some
 * tests read the answer from the result document of solve or run, others call runSolver or a
 * driver object directly, and the printed output shows which options reached Cbc.
 */
#include "common/ErrorClass.h"
#include "instance_io/QViLReader.h"
#include "solvers/Problems.h"
#include "solvers/RunSolver.h"
#include "solvers/linear/VarnexSolver.h"
#include "solvers/nonlinear/BonminSolver.h"
#include "solvers/nonlinear/CouenneSolver.h"
#include "solvers/nonlinear/IpoptSolver.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

// The row's bound of 2.5 lies between whole numbers so that the type decides the optimum: without
// nonlinear parts a "C" variable reaches 2.5 and an "I" one stops at 2.
std::string problem(const std::string& type, const std::string& nonlinearParts) {
  return qvil(
      {R"(<variables numberOfVariables="1"><var type=")" + type + R"(" ub="3"/></variables>)",
       R"(<objectives numberOfObjectives="1"><obj maxOrMin="max" numberOfObjCoef="1">
                    <coef idx="0">1</coef></obj></objectives>)",
       R"(<constraints numberOfConstraints="1"><con ub="2.5"/></constraints>)",
       {{1}},
       nonlinearParts});
}

// Passed as nonlinearParts, this makes the program quadratic, which moves the default choice to
// Ipopt for a continuous variable and to Bonmin for a binary one.
const std::string kQuadratic =
    R"(<quadraticCoefficients numberOfQuadraticTerms="1">
         <qTerm idx="0" idxOne="0" idxTwo="0" coef="1"/></quadraticCoefficients>)";

// The empty names test the default choice by type and nonlinearity. The joined names test the
// search inside a longer word: "cplexclp" must run clp although cplex stands first in it, and
// "bonmincouenne" must run Bonmin although Couenne can be run too.
TEST(Dispatch, TakesTheFirstSolverWhoseNameOccurs) {
  const std::string linear = problem("C", "");
  struct Case {
    std::string name;
    std::string instance;
    std::string invoked;
  };
  for (const Case& chosen : std::vector<Case>{
           {"", linear, "Varnex clp"},
           {"", problem("I", ""), "Varnex cbc"},
           {"", problem("C", kQuadratic), "Varnex Ipopt"},
           {"", problem("B", kQuadratic), "Varnex Bonmin"},
           {"myclp", linear, "Varnex clp"},
           {"cplexclp", linear, "Varnex clp"},
           {"ipoptlindo", linear, "Varnex Ipopt"},
           {"bonmincouenne", linear, "Varnex Bonmin"},
           {"couenne", linear, "Varnex Couenne"},
           {"dylp", linear, "Varnex dylp"},
           {"vol", linear, "Varnex vol"},
           {"symphony", linear, "Varnex symphony"},
           {"cbc", linear, "Varnex cbc"},
       }) {
    SCOPED_TRACE("\"" + chosen.name + "\"");
    const std::string document = solve(chosen.name, chosen.instance);
    // The document itself names the solver that ran, so a wrong choice shows even where two
    // solvers give the same optimum.
    EXPECT_EQ(XmlDocument(document).text("//solverInvoked"), chosen.invoked) << document;
  }
}

/// The second run after a library ended its process: the library's conservative settings from
/// the start, beside the user's own, and the answer of the usual run.
TEST(Dispatch, AConservativeSolveKeepsTheUsersOptionsAndGivesTheSameAnswer) {
  const std::string integer = problem("I", "");
  struct Case {
    std::string solver;
    std::string instance;
  };
  for (const Case& example : std::vector<Case>{{"clp", problem("C", "")},
                                               {"cbc", integer},
                                               {"ipopt", problem("C", kQuadratic)},
                                               {"bonmin", integer},
                                               {"couenne", integer}}) {
    SCOPED_TRACE(example.solver);
    ASSERT_TRUE(hasConservativeSettings(example.solver));
    const Reported usual = reported(solve(example.solver, example.instance));
    const Reported conservative =
        reported(run(example.solver, example.instance, "", SolveApproach::conservative).document);
    EXPECT_EQ(conservative.generalStatus, "normal");
    // The types are compared with each other, not with a fixed word, because the solvers name an
    // optimum differently: Ipopt and Bonmin say "locallyOptimal".
    EXPECT_EQ(conservative.type, usual.type);
    EXPECT_NEAR(conservative.objective, usual.objective, 1e-6);
  }
  for (const std::string solver : {"dylp", "symphony", "vol"}) {
    EXPECT_FALSE(hasConservativeSettings(solver)) << solver;
  }

  const std::string words = qvol(R"(<solverOptions numberOfSolverOptions="1">
      <solverOption name="log" solver="cbc" value="1"/></solverOptions>)");
  const std::string output = run("cbc", integer, words, SolveApproach::conservative).output;
  // The newline in the match ends the word, so that "-log=1" is not found in "-log=10". The first
  // word is the user's, the others come with the conservative approach.
  for (const std::string word : {"-log=1", "-presolve=off", "-cuts=off", "-maxNodes=100000"}) {
    EXPECT_THAT(output, testing::HasSubstr("Cbc Option: " + word + "\n")) << output;
  }
}

// Known but absent solvers are refused by name. "SYMPHONY" gets the other message because the
// match is case-sensitive: the same name in lower case runs.
TEST(Dispatch, RefusesWhatItDoesNotHaveInPlainWords) {
  QViLReader reader;
  QVInstance* instance = reader.readQViL(problem("C", ""));
  for (const auto& refusal : std::vector<std::pair<std::string, std::string>>{
           {"lindo", "the Lindo solver requested is not present"},
           {"cplex", "the Cplex solver requested is not present"},
           {"glpk", "the GLPK solver requested is not present"},
           {"knitro", "the Knitro solver requested is not present"},
           {"SYMPHONY", "solver type SYMPHONY is not supported"},
       }) {
    EXPECT_EQ(errorOf([&] { runSolver(refusal.first, "", instance); }), refusal.second);
  }
  // An empty name leaves the choice to the instance, so a null one must be refused before its
  // contents are looked at.
  EXPECT_EQ(errorOf([&] { runSolver("", "", nullptr); }),
            "there was a NULL instance sent to buildSolver");
}

// Each driver gets its texts once and solves twice with nothing reset between. The option is
// addressed to cbc, and the other three drivers must still end normally with it.
TEST(Dispatch, LeavesADriverThatSolvesFromTextsAndAgain) {
  const std::string maxNodes = qvol(R"(<solverOptions numberOfSolverOptions="1">
      <solverOption solver="cbc" name="maxNodes" value="10"/></solverOptions>)");
  struct Case {
    std::unique_ptr<DefaultSolver> driver;
    std::string solverName;
    std::string type;
    double objective;
  };
  std::vector<Case> drivers;
  drivers.push_back({std::make_unique<VarnexSolver>(), "cbc", "I", 2});
  drivers.push_back({std::make_unique<IpoptSolver>(), "ipopt", "C", 2.5});
  drivers.push_back({std::make_unique<BonminSolver>(), "bonmin", "I", 2});
  drivers.push_back({std::make_unique<CouenneSolver>(), "couenne", "I", 2});
  for (Case& solver : drivers) {
    SCOPED_TRACE(solver.solverName);
    DefaultSolver& driver = *solver.driver;
    driver.solverName = solver.solverName;
    driver.instanceText = problem(solver.type, "");
    driver.optionText = maxNodes;
    std::string failure;
    // The error is caught inside the captured output, so a throw on the first run becomes a failed
    // assertion with its message before the result is read.
    const std::string first = outputOf([&] { failure = errorOf([&] { driver.solve(); }); });
    ASSERT_EQ(failure, "(no error)");
    const Reported once = reported(driver.resultText);
    // No text is set again here: this run must work from what the first one left in the driver.
    const std::string second = outputOf([&] { driver.solve(); });
    const Reported twice = reported(driver.resultText);
    EXPECT_TRUE(driver.instanceBuilt && driver.optionsSet);
    for (const Reported& solution : {once, twice}) {
      EXPECT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
      EXPECT_NEAR(solution.objective, solver.objective, 1e-6);
    }
    if (solver.solverName != "cbc") continue;
    // The words of the options serve one run.
    EXPECT_THAT(first, testing::HasSubstr("Cbc Option: -maxNodes=10\nCbc Option: -solve"));
    EXPECT_THAT(second, testing::HasSubstr("Cbc Option: -preprocess=off\nCbc Option: -log=0"));
  }
}

}  // namespace
}  // namespace qv::test
