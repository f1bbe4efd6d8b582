/*
 * Gives solvers input that they must refuse and checks that each refusal arrives as a readable
 * result document with the general status "error" and a message that names the cause. The helpers
 * build one small valid problem and the option documents around it, and most cases spoil a single
 * thing in them. solve() returns a document whether the solver reported the error or threw it, so
 * reported() handles both in the same way. The second test checks that input quoted in a message
 * is escaped.
 */
#include "solvers/Problems.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv::test {
namespace {

/// x + y >= 1 over [0, 10]^2, with variables of the given types, minimizing x.
std::string withTypes(const std::string& first, const std::string& second,
                      const std::string& nonlinearParts = "") {
  // The parts are, in order, the variables, the objectives, the constraints, the dense rows and
  // any nonlinear text. Variable 0 comes first and both variables share the text ub="10", which
  // the edits of the first test rely on.
  return qvil({R"(<variables numberOfVariables="2"><var type=")" + first +
                   R"(" ub="10"/><var type=")" + second + R"(" ub="10"/></variables>)",
               R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1">
                    <coef idx="0">1</coef></obj></objectives>)",
               R"(<constraints numberOfConstraints="1"><con lb="1"/></constraints>)",
               {{1, 1}},
               nonlinearParts});
}

// The valid base case: when a run on it is refused, the cause lies in the options or in the edit
// made to a copy.
const std::string kLinear = withTypes("C", "C");

// The objective is the constant 7 alone, so the problem is well formed and has nothing to choose.
const std::string kNoVariables =
    qvil({R"(<variables numberOfVariables="0"/>)",
          R"(<objectives numberOfObjectives="1"><obj constant="7"/></objectives>)",
          "",
          {},
          ""});

// Adds x0 * x0 to the objective, which has the index -1, as in the messages about objective
// coefficients below.
const std::string kQuadratic =
    R"(<quadraticCoefficients numberOfQuadraticTerms="1">
         <qTerm idx="-1" idxOne="0" idxTwo="0" coef="1"/></quadraticCoefficients>)";

// The counts are fixed at 1, so initialValues should hold exactly one var element.
std::string withStart(const std::string& initialValues) {
  return qvol(
      R"(<solverOptions numberOfSolverOptions="1">
                   <solverOption solver="clp" name="unused"/></solverOptions>)",
      "<initialVariableValues numberOfVar=\"1\">" + initialValues + "</initialVariableValues>");
}

// The count is fixed at 2, so the elements passed in should be exactly two solver options.
std::string osiOptions(const std::string& elements) {
  return qvol("<solverOptions numberOfSolverOptions=\"2\">" + elements + "</solverOptions>");
}

// Name and value go into the attributes unescaped, so they must not hold quotes or markup. Blanks
// are fine, and some cases depend on them.
std::string symphonyOption(const std::string& name, const std::string& value) {
  return qvol(R"(<solverOptions numberOfSolverOptions="1"><solverOption solver="symphony" name=")" +
              name + R"(" value=")" + value + R"("/></solverOptions>)");
}

TEST(Refusals, AreErrorResultsThatSayWhy) {
  const std::string ipoptFailed = "Ipopt FAILED TO SOLVE THE PROBLEM: ";
  // OsiForceDo turns a hint into a demand: an Osi interface that cannot follow it throws, where a
  // weaker strength would let it ignore the hint.
  const std::string forcedHint = osiOptions(
      R"(<solverOption solver="osi" name="OsiDoScale" type="OsiHintParam" value="true"/>
         <solverOption solver="osi" name="OsiForceDo" type="OsiHintStrength"/>)");
  // The import command makes Cbc read another model from a file in place of the one it was given.
  const std::string importDiet = qvol(
      R"(<solverOptions numberOfSolverOptions="1"><solverOption solver="cbc" name="import" value=")" +
      sourcePath("examples/diet.mps") + R"("/></solverOptions>)");
  std::string undefinedBound = kLinear;
  // rfind picks the last ub="10", that of variable 1, which is why the expected messages name
  // variable 1. The length 7 covers exactly ub="10". If the text of withTypes() changes and the
  // search finds nothing, replace() throws, so the test cannot go on with an unspoiled instance.
  undefinedBound.replace(undefinedBound.rfind(R"(ub="10")"), 7, R"(ub="NaN")");
  std::string undefinedRowBound = kLinear;
  // The variables state no lower bound, so the first lb="1" is that of constraint 0.
  undefinedRowBound.replace(undefinedRowBound.find(R"(lb="1")"), 6, R"(lb="NaN")");
  std::string undefinedConstant = kLinear;
  // The lower bound is written back unchanged and only the constant is undefined, which shows that
  // a constant is checked as well as a bound.
  undefinedConstant.replace(undefinedConstant.find(R"(lb="1")"), 6, R"(lb="1" constant="NaN")");
  std::string undefinedCost = kLinear;
  // Matching up to the closing tag finds the cost itself, and not the 1 in numberOfObjCoef="1".
  undefinedCost.replace(undefinedCost.find(">1</coef>"), 9, ">NaN</coef>");
  // Empty options mean that no QVoL text is passed at all. The message is only the beginning of
  // the expected one.
  struct Case {
    std::string solver;
    std::string instance;
    std::string options;
    std::string message;
  };
  // Where an input has several faults, the expected message also fixes which check comes first, as
  // with the integer variable and the quadratic term. In the start values, index 2 lies past the
  // variables 0 and 1, and 11 lies past the upper bound 10. For the option named "verbosity x"
  // with value 1, the word after the blank is taken as the value, so the message complains of x.
  for (const Case& refused : std::vector<Case>{
           // Nonlinear parts are refused before integers.
           {"clp", withTypes("I", "C", kQuadratic), "",
            "This Varnex Solver is not configured for nonlinear programming"},
           {"clp", withTypes("I", "C"), "", "Clp cannot do integer programming"},
           {"vol", withTypes("C", "B"), "", "Vol cannot do integer programming"},
           {"dylp", withTypes("I", "C"), "", "DyLP cannot do integer programming"},
           {"cbc", withTypes("D", "C"), "",
            "Semi-integer and semi-continuous variables not supported"},
           {"symphony", withTypes("J", "I"), "",
            "Semi-integer and semi-continuous variables not supported"},
           {"cbc", qvil({R"(<variables numberOfVariables="1"><var/></variables>)", "", "", {}, ""}),
            "", "Varnex solver: cbc needs an objective function"},
           {"clp", withTypes("S", "C"), "", "Varnex solver: clp can only handle numeric variables"},
           {"symphony",
            qvil({R"(<variables numberOfVariables="1"><var ub="1"/></variables>)",
                  R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
                  R"(<constraints numberOfConstraints="1"><con ub="1"/></constraints>)",
                  {},
                  ""}),
            "", "Varnex solver: symphony needs a positive number of constraints"},
           {"vol",
            qvil({R"(<variables numberOfVariables="1"><var/></variables>)",
                  R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
                  "",
                  {},
                  ""}),
            "", "Vol needs finite bounds on every variable; variable 0 has an infinite bound"},
           {"clp", kLinear, withStart(R"(<var idx="2" value="1"/>)"),
            "Illegal index value in variable initialization"},
           {"clp", kLinear, withStart(R"(<var idx="1" value="11"/>)"),
            "Initial value outside of bounds"},
           {"clp", kLinear, forcedHint, "Varnex Solver Error: "},
           {"dylp", kLinear, forcedHint, "Varnex Solver Error: "},
           {"vol", kLinear, forcedHint, "Varnex Solver Error: "},
           {"symphony", kLinear, forcedHint, "Varnex Solver Error: "},
           // SYMPHONY itself would end the process on these.
           {"symphony", kLinear, symphonyOption("verbosity", "abc"),
            "The SYMPHONY option verbosity needs a number, not abc"},
           {"symphony", kLinear, symphonyOption("time_limit", "soon"),
            "The SYMPHONY option time_limit needs a number, not soon"},
           {"symphony", kLinear, symphonyOption("LP_verbosity", ".5"),
            "The SYMPHONY option LP_verbosity needs a number, not .5"},
           {"symphony", kLinear, symphonyOption("verbosity x", "1"),
            "The SYMPHONY option verbosity needs a number, not x"},
           {"symphony", kLinear, symphonyOption("node_limit", ""),
            "The SYMPHONY option node_limit has no value"},
           {"symphony", kLinear, symphonyOption("problem_name", " "),
            "The SYMPHONY option problem_name has no value"},
           // and its solve would never end on this.
           {"symphony", kLinear, symphonyOption("max_active_nodes", "0"),
            "The SYMPHONY option max_active_nodes cannot be 0: SYMPHONY would never end its solve"},
           {"ipopt", withTypes("C", "I"), "",
            ipoptFailed + "Ipopt does not solve integer programs -- please try Bonmin or Couenne"},
           {"ipopt", withTypes("C", "D"), "", ipoptFailed + "variable type not yet implemented"},
           {"ipopt", withTypes("J", "C"), "", ipoptFailed + "variable type not yet implemented"},
           {"ipopt", withTypes("S", "C"), "", ipoptFailed + "variable type not yet implemented"},
           {"bonmin", withTypes("C", "D"), "", "variable type not yet implemented"},
           {"bonmin", withTypes("I", "S"), "", "variable type not yet implemented"},
           {"bonmin", kNoVariables, "", "Bonmin cannot solve a problem without variables"},
           // Cbc would solve the imported problem and report its optimum as this one's.
           {"cbc", withTypes("I", "C"), importDiet,
            "Cbc did not solve the problem: a command word replaced the model"},
           {"cbc", kLinear, importDiet,
            "Cbc did not solve the problem: a command word replaced the model"},
           {"bonmin", kLinear, "<qvol", "encountered a spurious character in the lexer"},
           {"clp", undefinedBound, "", "variable 1 has a bound that is not a number"},
           {"symphony", undefinedBound, "", "variable 1 has a bound that is not a number"},
           {"ipopt", undefinedBound, "", "variable 1 has a bound that is not a number"},
           {"bonmin", undefinedBound, "", "variable 1 has a bound that is not a number"},
           {"dylp", undefinedRowBound, "",
            "constraint 0 has a bound or constant that is not a number"},
           {"vol", undefinedConstant, "",
            "constraint 0 has a bound or constant that is not a number"},
           {"cbc", undefinedCost, "", "objective -1 has a coefficient that is not a number"},
           {"ipopt", undefinedCost, "", "objective -1 has a coefficient that is not a number"},
           // Bonmin throws in its set-up, and the run has no result.
           {"bonmin", kLinear, qvol(R"(<solverOptions numberOfSolverOptions="1">
                      <solverOption name="nlp_solver" type="string" value="filterSQP"/>
                    </solverOptions>)"),
            "OsiTMINLPInterface::"},
       }) {
    // All cases share the same two checks, so the trace is what tells which solver and message
    // failed.
    SCOPED_TRACE(refused.solver + ": " + refused.message);
    // reported() also expects the document to be well formed, so a refusal with broken XML fails
    // even if its text is right.
    const Reported solution = reported(solve(refused.solver, refused.instance, refused.options));
    // Both checks are EXPECTs, so one failing case does not keep the rest of the table from
    // running.
    EXPECT_EQ(solution.generalStatus, "error");
    // Only the start is compared, because some messages go on with text from the library, as after
    // "Varnex Solver Error: " or "OsiTMINLPInterface::".
    EXPECT_THAT(solution.generalMessage, testing::StartsWith(refused.message));
  }
}

TEST(Refusals, QuoteTheInputInsideTheDocument) {
  // This is the name as the solver sees it after parsing: 6 characters that look like a tag, then
  // 300 more to make it too long.
  const std::string name = "<qvrl>" + std::string(300, 'x');
  // The option document holds the name in escaped form, since a raw < is not allowed in an
  // attribute. The parser turns it back into <qvrl>, so the error document has to escape it once
  // more. Otherwise it would contain a tag that is never closed, and reported() would find it
  // malformed.
  const std::string document =
      solve("symphony", kLinear,
            qvol(R"(<solverOptions numberOfSolverOptions="1">
          <solverOption solver="symphony" name=")" +
                 std::string("&lt;qvrl&gt;") + std::string(300, 'x') + R"("/></solverOptions>)"));
  const Reported solution = reported(document);
  EXPECT_EQ(solution.generalStatus, "error");
  // The comparison is exact here, so the name must come back whole, neither cut short nor escaped
  // twice.
  EXPECT_EQ(solution.generalMessage, "The option " + name + " is too long for SYMPHONY");
}

}  // namespace
}  // namespace qv::test
