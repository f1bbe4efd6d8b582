/*
 * Calls the callbacks of the Ipopt and Bonmin adapters directly, in the way the libraries do, and
 * checks the numbers, flags and printed text they give back. The fixture reads the problems and
 * options, and the templates let the same checks run on both adapters. Sizes are asked for before
 * derivatives, because they tell how large the arrays must be. One test also runs a whole Couenne
 * solve.
 */
#include <limits>

#include "instance_io/QViLReader.h"
#include "option_io/QVoLReader.h"
#include "result/QVResult.h"
#include "solvers/Problems.h"
#include "solvers/nonlinear/BonminProblem.h"
#include "solvers/nonlinear/IpoptProblem.h"
#include "support/TestSupport.h"

namespace qv::test {
namespace {

using Ipopt::Index;
using Ipopt::Number;

/// Reads an instance and keeps it.
class Adapters : public testing::Test {
 protected:
  QVInstance& instance(const Problem& problem) { return *qvilReader_.readQViL(qvil(problem)); }
  const QVOption* options(const std::string& initialValues) {
    return qvolReader_.readQVoL(qvol("", initialValues));
  }

 private:
  // The readers are members so that what they hand out by pointer can be used until the test ends.
  QViLReader qvilReader_;
  QVoLReader qvolReader_;
};

/// max 5 - x^2, and a second objective, x^3, that no callback may mix in.
const Problem kTwoObjectives = {
    R"(<variables numberOfVariables="1"><var lb="-10" ub="10"/></variables>)",
    R"(<objectives numberOfObjectives="2"><obj maxOrMin="max" constant="5"/><obj/></objectives>)",
    "",
    {},
    R"(<nonlinearExpressions numberOfNonlinearExpressions="2">
         <nl idx="-1"><negate><square><variable idx="0"/></square></negate></nl>
         <nl idx="-2"><power><variable idx="0"/><number value="3"/></power></nl>
       </nonlinearExpressions>)"};

/// The sizes that the adapter tells the library, and whether it told them.
struct Sizes {
  bool told = false;
  Index jacobianEntries = 0;
  Index hessianEntries = 0;
};

// The interface also demands places for the dimensions and the index style, which the callers here
// do not need. A template is used since the two adapters are passed by their own types.
template <class Adapter>
Sizes sizesOf(Adapter& adapter) {
  Index n = 0;
  Index m = 0;
  Sizes sizes;
  Ipopt::TNLP::IndexStyleEnum style{};
  sizes.told = adapter.get_nlp_info(n, m, sizes.jacobianEntries, sizes.hessianEntries, style);
  return sizes;
}

struct Evaluated {
  Number value;
  Number gradient;
  Number hessian;
};

/// The objective's value, gradient and Hessian as the library sees them at x = 1 and with the
/// objective factor 1.
template <class Adapter>
Evaluated evaluate(Adapter& adapter) {
  const Sizes sizes = sizesOf(adapter);
  EXPECT_TRUE(sizes.told);
  // The Hessian is written through a pointer to a single number, so there must be exactly one
  // entry.
  EXPECT_EQ(sizes.hessianEntries, 1);
  const Number x[] = {1};
  Evaluated evaluated{};
  // True announces a new point. The next two calls pass false because x stays the same, so this
  // call has to come first.
  adapter.eval_f(1, x, true, evaluated.value);
  adapter.eval_grad_f(1, x, false, &evaluated.gradient);
  // There are no constraints, hence 0 and no multipliers. The null row and column arrays ask for
  // the values and not for the positions of the entries.
  adapter.eval_h(1, x, false, 1, 0, nullptr, true, 1, nullptr, nullptr, &evaluated.hessian);
  return evaluated;
}

TEST_F(Adapters, ShowTheFirstObjectiveInTheSenseTheLibraryMinimizes) {
  IpoptProblem ipopt(instance(kTwoObjectives), nullptr);
  // The Ipopt adapter is told here to turn the maximum into a minimum, while the Bonmin adapter
  // below gives the same numbers without such a step.
  ipopt.objectiveSign = -1;
  const Evaluated seenByIpopt = evaluate(ipopt);
  // At x = 1 the objective is 5 - 1 = 4 with derivatives -2 and -2, and the sign turns these into
  // -4, 2 and 2. Mixing in x^3 would shift them by 1, 3 and 6 before the sign.
  EXPECT_EQ(seenByIpopt.value, -4);
  EXPECT_EQ(seenByIpopt.gradient, 2);
  EXPECT_EQ(seenByIpopt.hessian, 2);

  BonminProblem bonmin(instance(kTwoObjectives), nullptr);
  const Evaluated seenByBonmin = evaluate(bonmin);
  EXPECT_EQ(seenByBonmin.value, -4);
  EXPECT_EQ(seenByBonmin.gradient, 2);
  EXPECT_EQ(seenByBonmin.hessian, 2);
}

TEST_F(Adapters, RefuseDerivativesThatAreNotNumbers) {
  // x^1.5 has no derivatives at x = -1. MUMPS wrote out of its arrays on a system made of them,
  // which ended Couenne's search of min x, x^1.5 >= -5 on [-1, 1] on a segmentation fault.
  const std::string power = R"(<power><variable idx="0"/><number value="1.5"/></power>)";
  const Problem problem = {
      R"(<variables numberOfVariables="1"><var lb="-1" ub="1"/></variables>)",
      R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
      R"(<constraints numberOfConstraints="1"><con lb="-5"/></constraints>)",
      {{0}},
      R"(<nonlinearExpressions numberOfNonlinearExpressions="2"><nl idx="-1">)" + power +
          R"(</nl><nl idx="0">)" + power + "</nl></nonlinearExpressions>"};
  // Runs the same checks on either adapter. A failed ASSERT leaves only this lambda, so the other
  // adapter is still tried.
  const auto expectRefused = [](auto& adapter) {
    const Sizes sizes = sizesOf(adapter);
    ASSERT_TRUE(sizes.told);
    // One entry each for Jacobian and Hessian, so the single numbers below are large enough as
    // arrays.
    ASSERT_EQ(sizes.jacobianEntries, 1);
    ASSERT_EQ(sizes.hessianEntries, 1);
    // The power is undefined at -1 and has finite derivatives at 0.25. The second point shows that
    // the callbacks do not simply refuse everything, or stay refused after a failure.
    for (const Number at : {-1.0, 0.25}) {
      SCOPED_TRACE(at);
      const Number x[] = {at};
      const Number lambda[] = {1};
      Number gradient = 0;
      Number jacobian = 0;
      Number hessian = 0;
      const bool defined = at > 0;
      EXPECT_EQ(adapter.eval_grad_f(1, x, true, &gradient), defined);
      EXPECT_EQ(adapter.eval_jac_g(1, x, true, 1, 1, nullptr, nullptr, &jacobian), defined);
      EXPECT_EQ(adapter.eval_h(1, x, true, 1, 1, lambda, true, 1, nullptr, nullptr, &hessian),
                defined);
      if (defined) {
        // The derivative is 1.5 * x^0.5, and the root of 0.25 is 0.5. After a refusal the arrays
        // are not looked at.
        EXPECT_DOUBLE_EQ(gradient, 1.5 * 0.5);
      }
    }
  };
  IpoptProblem ipopt(instance(problem), nullptr);
  expectRefused(ipopt);
  BonminProblem bonmin(instance(problem), nullptr);
  expectRefused(bonmin);

  // The whole search has to survive the refusals. Where the power is defined, from 0 to 1, its
  // smallest value is 0 at x = 0.
  const Reported solution = reported(solve("couenne", qvil(problem)));
  EXPECT_EQ(solution.type, "optimal") << solution.generalMessage;
  EXPECT_NEAR(solution.objective, 0, 1e-9);
}

TEST_F(Adapters, StartInsideTheBoundsAndFromTheInitialValues) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<double, double>> bounds = {
      {3, 5}, {-5, -1}, {-kInfinity, 0}, {2, kInfinity}, {0, 10}, {-kInfinity, kInfinity}};
  std::string variables = "<variables numberOfVariables=\"6\">";
  for (const auto& [lower, upper] : bounds) {
    // An infinite bound is written as "inf" or "-inf", so this also relies on the reader to accept
    // these words.
    variables += "<var lb=\"" + std::to_string(lower) + "\" ub=\"" + std::to_string(upper) + "\"/>";
  }
  const Problem box = {variables + "</variables>", "", "", {}, ""};
  // The start is 1.7171 where the bounds allow it and otherwise the nearest bound: 3 for [3, 5],
  // -1 for [-5, -1], 0 for an upper bound of 0 and 2 for a lower bound of 2.
  const std::vector<double> defaults = {3, -1, 0, 2, 1.7171, 1.7171};

  struct Case {
    std::string initialValues;
    std::vector<double> start;
    bool refused;
  };
  std::vector<double> fromValues = defaults;
  fromValues[0] = 4;
  fromValues[3] = 7;
  // Index 6 is one past the last of the six variables, and the value 0 for variable 1 lies outside
  // [-5, -1]. In both cases the 4 set before stays, and variable 3 keeps its default 2 and not 7.
  for (const Case& start : std::vector<Case>{
           {"", defaults, false},
           {R"(<var idx="0" value="4"/><var idx="3" value="7"/>)", fromValues, false},
           // What comes after a refused value is passed over.
           {R"(<var idx="0" value="4"/><var idx="6" value="1"/><var idx="3" value="7"/>)",
            {4, -1, 0, 2, 1.7171, 1.7171},
            true},
           {R"(<var idx="0" value="4"/><var idx="1" value="0"/><var idx="3" value="7"/>)",
            {4, -1, 0, 2, 1.7171, 1.7171},
            true},
       }) {
    SCOPED_TRACE(start.initialValues);
    // Each var element holds one slash, the one that closes it, so the slashes give the count that
    // the list must state. A slash elsewhere in a case would spoil it.
    const int count =
        static_cast<int>(std::count(start.initialValues.begin(), start.initialValues.end(), '/'));
    // Without initial values the adapter gets no options at all, which must lead to the defaults.
    const QVOption* initial =
        count == 0 ? nullptr
                   : options("<initialVariableValues numberOfVar=\"" + std::to_string(count) +
                             "\">" + start.initialValues + "</initialVariableValues>");
    IpoptProblem ipopt(instance(box), initial);
    std::vector<double> x(6);
    const std::string output = outputOf([&] {
      // Only the starting x is asked for. The flags for bound and constraint multipliers are
      // false, so their arrays may be null.
      ipopt.get_starting_point(6, true, x.data(), false, nullptr, nullptr, 0, false, nullptr);
    });
    EXPECT_EQ(x, start.start);
    EXPECT_EQ(output,
              start.refused
                  ? "Error in IpoptProblem::get_starting_point (QVIpoptSolver, line 247)\n\n\n"
                  : "");
  }
}

TEST_F(Adapters, TellBonminWhichRowsAndVariablesAreNonlinear) {
  const Problem problem = {
      R"(<variables numberOfVariables="3"><var/><var/><var/></variables>)",
      R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
      R"(<constraints numberOfConstraints="6"><con/><con/><con/><con/><con/><con/></constraints>)",
      {},
      R"(<nonlinearExpressions numberOfNonlinearExpressions="3">
           <nl idx="-1"><square><variable idx="0"/></square></nl>
           <nl idx="2"><exp><variable idx="2"/></exp></nl>
           <nl idx="5"><ln><variable idx="2"/></ln></nl></nonlinearExpressions>)"};
  BonminProblem bonmin(instance(problem), nullptr);
  std::vector<Ipopt::TNLP::LinearityType> rows(6);
  // Rows 2 and 5 have nonlinear expressions. The one with index -1 belongs to the objective and
  // must not mark a row.
  EXPECT_EQ(outputOf([&] { bonmin.get_constraints_linearity(6, rows.data()); }), "2\n5\n");
  using enum Ipopt::TNLP::LinearityType;
  EXPECT_EQ(rows, (std::vector{LINEAR, LINEAR, NON_LINEAR, LINEAR, LINEAR, NON_LINEAR}));

  std::vector<Ipopt::TNLP::LinearityType> variables(3);
  // The message about the structures is expected from this call and not from the one for the rows,
  // so swapping the two could change the printed text. Variable 2 occurs in two expressions but is
  // listed and counted once.
  EXPECT_EQ(outputOf([&] { bonmin.get_variables_linearity(3, variables.data()); }),
            "Initialize Nonlinear Structures\nVariable Index = 0\nVariable Index = 2\n"
            "Number of nonlinear variables =  2\n");
  EXPECT_EQ(variables, (std::vector{NON_LINEAR, LINEAR, NON_LINEAR}));
}

}  // namespace
}  // namespace qv::test
