#include <CouenneBranchingObject.hpp>
#include <CouenneExprClone.hpp>
#include <CouenneExprGroup.hpp>
#include <CouenneProblem.hpp>
#include <CouenneProblemElem.hpp>
#include <OsiClpSolverInterface.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

#include "common/Numbers.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "solvers/Problems.h"
#include "solvers/nonlinear/CouenneProblemBuilder.h"
#include "support/TestSupport.h"

namespace qv::test {
namespace {

const std::string kThreeVariables = R"(<variables numberOfVariables="3">
    <var lb="-5" ub="5"/><var lb="-5" ub="5"/><var lb="-5" ub="5"/></variables>)";

std::string nonlinear(const std::string& idx, const std::string& tree) {
  return R"(<nonlinearExpressions numberOfNonlinearExpressions="1"><nl idx=")" + idx + "\">" +
         tree + "</nl></nonlinearExpressions>";
}

/// The three variables, minimizing the tree if there is one.
std::string minimumOf(const std::string& tree) {
  return qvil({kThreeVariables,
               R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
               "",
               {},
               tree.empty() ? "" : nonlinear("-1", tree)});
}

/// A Couenne problem of the instance, and the constraints that it left out as unmet.
struct CouenneModel {
  std::unique_ptr<Couenne::CouenneProblem> problem =
      std::make_unique<Couenne::CouenneProblem>(nullptr, nullptr, nullptr);
  std::vector<int> unmetRows;

  explicit CouenneModel(QVInstance& instance)
      : unmetRows(buildCouenneProblem(instance, *problem)) {}
};

/// Evaluates the bodies of a Couenne problem at x, as its variables see them.
class CouenneAtPoint {
 public:
  CouenneAtPoint(Couenne::CouenneProblem& problem, std::vector<double> x)
      : problem_(problem), x_(std::move(x)), lower_(x_.size(), -1e50), upper_(x_.size(), 1e50) {
    problem_.domain()->push(static_cast<int>(x_.size()), x_.data(), lower_.data(), upper_.data());
  }
  CouenneAtPoint(const CouenneAtPoint&) = delete;
  CouenneAtPoint& operator=(const CouenneAtPoint&) = delete;
  ~CouenneAtPoint() { problem_.domain()->pop(); }

  double objective() const { return (*problem_.Obj(0)->Body())(); }
  double body(int i) const { return (*problem_.Con(i)->Body())(); }
  double lower(int i) const { return (*problem_.Con(i)->Lb())(); }
  double upper(int i) const { return (*problem_.Con(i)->Ub())(); }

 private:
  Couenne::CouenneProblem& problem_;
  std::vector<double> x_, lower_, upper_;
};

TEST(CouenneExpressions, HaveTheValuesOfTheTreesThatTheyComeFrom) {
  const std::string x0 = R"(<variable idx="0"/>)";
  const std::string x1 = R"(<variable idx="1"/>)";
  const std::string x2 = R"(<variable idx="2"/>)";
  const std::vector<std::string> trees = {
      "<plus>" + x0 + x1 + "</plus>",
      "<sum>" + x2 + "</sum>",
      "<sum>" + x0 + x1 + x2 + "</sum>",
      "<minus>" + x0 + x2 + "</minus>",
      "<negate>" + x1 + "</negate>",
      "<times>" + x0 + x2 + "</times>",
      R"(<divide><number value="2"/>)" + x0 + "</divide>",
      "<divide>" + x0 + R"(<number value="2"/></divide>)",
      "<divide>" + x1 + x2 + "</divide>",
      "<power>" + x0 + R"(<number value="3"/></power>)",
      "<power>" + x2 + x1 + "</power>",
      R"(<power><number value="2"/>)" + x1 + "</power>",
      "<power>" + x0 + R"(<negate><number value="2"/></negate></power>)",
      R"(<product><ln><number value="3"/></ln><cos><PI/></cos>)" + x0 + "</product>",
      "<product>" + x1 + "</product>",
      "<product>" + x0 + x1 + x2 + "</product>",
      R"(<abs><variable idx="1" coef="-3"/></abs>)",
      "<square>" + x2 + "</square>",
      "<squareRoot>" + x2 + "</squareRoot>",
      "<ln>" + x0 + "</ln>",
      "<exp>" + x1 + "</exp>",
      "<sin>" + x2 + "</sin>",
      "<cos>" + x2 + "</cos>",
      R"(<number value="-4.25"/>)",
      "<times><PI/>" + x0 + "</times>",
      R"(<sum><variable idx="0" coef="0"/><variable idx="1" coef="-1"/><variable idx="2" coef="2.5"/>
         </sum>)",
      // The children of a variable play no part in its value.
      R"(<variable idx="1" coef="2"><variable idx="0"/></variable>)",
  };
  const std::vector<double> x = {1.3, 0.7, 2.1};
  const std::vector<double> y = {0.4, 1.9, 0.8};
  for (const std::string& tree : trees) {
    for (const bool maximize : {false, true}) {
      SCOPED_TRACE(tree + (maximize ? ", maximized" : ""));
      const std::string objective = std::string(R"(<objectives numberOfObjectives="1"><obj)") +
                                    (maximize ? R"( maxOrMin="max")" : "") +
                                    R"( constant="1.5" numberOfObjCoef="1">
          <coef idx="1">-2</coef></obj></objectives>)";
      QViLReader reader;
      QVInstance* instance =
          reader.readQViL(qvil({kThreeVariables, objective, "", {}, nonlinear("-1", tree)}));
      instance->initForAlgDiff();
      const CouenneModel model(*instance);
      // Couenne minimizes, the negated objective of a maximization, and without its constant
      // part: the objectives differ by the same amount at every point.
      const auto difference = [&](const std::vector<double>& at) {
        const double given = CouenneAtPoint(*model.problem, at).objective();
        return instance->calculateAllObjectiveFunctionValues(at, true)[0] -
               (maximize ? -given : given);
      };
      EXPECT_NEAR(difference(x), difference(y), 1e-12);
    }
  }
}

TEST(CouenneExpressions, OfKindsWithoutChildrenAreTheirConstants) {
  // The reader makes no such nodes, but a program may.
  QViLReader reader;
  QVInstance* instance = reader.readQViL(minimumOf(""));
  const CouenneModel model(*instance);
  QVnLNodeSum sum;
  QVnLNodeProduct product;
  for (const auto& [node, value] :
       std::vector<std::pair<QVnLNode*, double>>{{&sum, 0}, {&product, 1}}) {
    SCOPED_TRACE(node->getTokenName());
    EXPECT_EQ((*createCouenneExpression(*node, *model.problem))(), value);
  }
}

TEST(CouenneExpressions, OfPartsWithoutVariablesAreConstants) {
  // Couenne takes an operator of constants for one of variables: it would give ln 2 in 2^x an
  // auxiliary variable of its own without index, whose bounds it writes before its arrays.
  QViLReader reader;
  QVInstance* instance = reader.readQViL(minimumOf(""));
  const CouenneModel model(*instance);
  for (
      const auto& [tree, value] : std::vector<std::pair<std::string, double>>{
          {R"(<ln><number value="2"/></ln>)", std::log(2.0)},
          {R"(<exp><times><number value="2"/><negate><number value="0.5"/></negate></times></exp>)",
           std::exp(-1.0)},
          {R"(<plus><variable idx="2" coef="0"/><squareRoot><number value="9"/></squareRoot>
              </plus>)",
           3},
      }) {
    SCOPED_TRACE(tree);
    QViLReader treeReader;
    QVInstance* holder = treeReader.readQViL(minimumOf(tree));
    const std::unique_ptr<Couenne::expression> made =
        createCouenneExpression(*holder->getNonlinearExpressionTree(-1)->root, *model.problem);
    EXPECT_EQ(made->Type(), Couenne::CONST);
    EXPECT_NEAR(made->Value(), value, 1e-15);
  }

  // One without a finite value, as the instance evaluates it, makes the problem one that Couenne
  // cannot take. Couenne's own power takes (-1)^0.5 for 1, and solved sqrt(-1) + x to an
  // objective of NaN.
  for (const auto& [tree, value] : std::vector<std::pair<std::string, std::string>>{
           {R"(<ln><number value="0"/></ln>)", "-Infinity"},
           {R"(<squareRoot><number value="-1"/></squareRoot>)", "NaN"},
           {R"(<divide><number value="1"/><number value="0"/></divide>)", "Infinity"},
       }) {
    SCOPED_TRACE(tree);
    const SolverRun run =
        test::run("couenne", minimumOf("<plus><variable idx=\"0\"/>" + tree + "</plus>"));
    const Reported solution = reported(run.document);
    EXPECT_EQ(solution.generalStatus, "error");
    EXPECT_EQ(solution.generalMessage,
              "Couenne cannot take the expression of objective -1: a part of it without variables "
              "has the value " +
                  value);
  }
}

TEST(CouenneExpressions, AreRefusedByNameWhereCouenneCannotTakeThem) {
  QViLReader reader;
  QVInstance* instance = reader.readQViL(minimumOf(""));
  const CouenneModel model(*instance);
  const std::string x0 = R"(<variable idx="0"/>)";
  const std::string lacking = ", which Couenne does not have";
  const std::string underived = ", which has no derivatives";
  // What the translation prints, and why the error result says that Couenne cannot take it.
  const std::vector<std::tuple<std::string, std::string, std::string>> refused = {
      {"<erf>" + x0 + "</erf>", "erf NOT IMPLEMENTED!!\n", "it has the node erf" + lacking},
      {"<plus><E/>" + x0 + "</plus>", "E NOT IMPLEMENTED!!\n", "it has the node E" + lacking},
      {"<if>" + x0 + x0 + x0 + "</if>", "if NOT IMPLEMENTED!!\n", "it has the node if" + lacking},
      {"<sin><allDiff>" + x0 + x0 + "</allDiff></sin>", "allDiff NOT IMPLEMENTED!!\n",
       "it has the node allDiff" + lacking},
      // Refused at once: a translation through absolute values grew with 2^depth.
      {"<min>" + x0 + x0 + "</min>", "", "it has the node min" + underived},
      {"<plus><max><max>" + x0 + x0 + "</max>" + x0 + "</max>" + x0 + "</plus>", "",
       "it has the node max" + underived},
      // exp(x ln 0) is no power of 0.
      {R"(<power><number value="0"/>)" + x0 + "</power>", "",
       "it has the power of 0 to a variable exponent, which Couenne takes only of a positive base"},
      {R"(<power><negate><number value="2"/></negate>)" + x0 + "</power>", "",
       "it has the power of -2 to a variable exponent, which Couenne takes only of a positive "
       "base"},
  };
  for (const auto& [tree, printed, why] : refused) {
    SCOPED_TRACE(tree);
    QViLReader treeReader;
    QVInstance* holder = treeReader.readQViL(minimumOf(tree));
    QVnLNode& root = *holder->getNonlinearExpressionTree(-1)->root;
    std::string failure;
    EXPECT_EQ(outputOf([&] {
                failure = errorOf([&] { createCouenneExpression(root, *model.problem); });
              }),
              printed);
    EXPECT_EQ(failure, why);

    // The solve ends in an error result that names the objective.
    const SolverRun run = test::run("couenne", minimumOf(tree));
    const Reported solution = reported(run.document);
    EXPECT_EQ(solution.generalStatus, "error");
    EXPECT_EQ(solution.generalMessage,
              "Couenne cannot take the expression of objective -1: " + why);
    EXPECT_THAT(run.output, testing::HasSubstr("THERE IS AN ERROR"));
  }
}

const std::string kExpOfOne = R"(<exp><number value="1"/></exp>)";
const std::string kNoneTimesSquare =
    R"(<times><number value="0"/><times><variable idx="0"/><variable idx="0"/></times></times>)";

TEST(CouenneProblem, HasEachKindOfRowWithItsConstant) {
  // Rows of x0 + 2 x1 (+ 1 in the last), and x0 x2 in row 2; rows 5 and 6 hold constants alone,
  // and rows 7 to 9 nonlinear parts whose values are constants: e, 0 x0^2 and e again.
  const Problem problem = {
      kThreeVariables,
      R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">1</coef>
         </obj></objectives>)",
      R"(<constraints numberOfConstraints="10"><con lb="3" ub="3"/><con ub="7"/><con lb="2"/>
         <con lb="1" ub="4"/><con constant="1"/><con constant="2" lb="1" ub="2"/>
         <con constant="5" ub="2"/><con lb="0" ub="2"/><con lb="1" ub="2"/><con lb="2" ub="3"/>
         </constraints>)",
      {{1, 2, 0},
       {1, 2, 0},
       {1, 2, 0},
       {1, 2, 0},
       {1, 2, 0},
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 0}},
      R"(<nonlinearExpressions numberOfNonlinearExpressions="4">
           <nl idx="2"><times><variable idx="0"/><variable idx="2"/></times></nl>
           <nl idx="7">)" +
          kExpOfOne + R"(</nl><nl idx="8">)" + kNoneTimesSquare + R"(</nl>
           <nl idx="9">)" +
          kExpOfOne + "</nl></nonlinearExpressions>"};
  for (const bool columnMajor : {false, true}) {
    QViLReader reader;
    QVInstance* instance = reader.readQViL(qvil(problem, columnMajor));
    instance->initForAlgDiff();
    // The instance merges the linear terms of x0 into row 2's tree; they count once all the same.
    instance->getJacobianSparsityPattern();
    const CouenneModel model(*instance);
    EXPECT_THAT(model.unmetRows, testing::ElementsAre(6, 7, 8));
    ASSERT_EQ(model.problem->nCons(), 5);

    const std::vector<double> x = {1.3, 0.7, 2.1};
    const CouenneAtPoint at(*model.problem, x);
    // Row 4's constant moves into its bounds, which are infinite.
    const std::vector<double> values = {2.7, 2.7, 2.7 + 1.3 * 2.1, 2.7, 2.7};
    const std::vector<std::pair<double, double>> bounds = {
        {3, 3}, {-1e50, 7}, {2, 1e50}, {1, 4}, {-1e50, 1e50}};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      EXPECT_NEAR(at.body(i), values[i], 1e-12);
      EXPECT_EQ(at.lower(i), bounds[i].first);
      EXPECT_EQ(at.upper(i), bounds[i].second);
    }
  }

  // Such a row outside its bounds, given to Couenne, stopped the library in its set-up.
  for (const std::string& tree : {kExpOfOne, kNoneTimesSquare}) {
    SCOPED_TRACE(tree);
    const Reported solution = reported(solve(
        "couenne",
        qvil({R"(<variables numberOfVariables="1"><var ub="4"/></variables>)",
              R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">1</coef>
                 </obj></objectives>)",
              R"(<constraints numberOfConstraints="1"><con lb="1" ub="2"/></constraints>)",
              {},
              nonlinear("0", tree)})));
    EXPECT_EQ(solution.type, "infeasible") << solution.generalMessage;
  }
}

/// A sum nested `depth` deep: x1^2 + (x1^2 + (... + x0)).
std::string deepSum(int depth) {
  std::string tree;
  for (int k = 0; k < depth; ++k) tree += R"(<plus><square><variable idx="1"/></square>)";
  tree += R"(<variable idx="0"/>)";
  for (int k = 0; k < depth; ++k) tree += "</plus>";
  return tree;
}

TEST(CouenneProblem, IsTheInstanceWithItsConstantPartsInTheBounds) {
  // A row of the instance and what Couenne is given differ by the same constant at every point,
  // which the bounds take. Couenne's reformulation lost a row's constant where one variable was
  // left, gave a constant nonlinear part the wrong sign, and failed on linear nonlinear parts.
  struct Case {
    std::string name;
    std::string row;
    std::vector<double> linear;
    std::string tree;
    /// Whether Couenne is given a linear body.
    bool linearBody;
  };
  const std::string x0 = R"(<variable idx="0"/>)";
  const std::string x1 = R"(<variable idx="1"/>)";
  const std::vector<Case> cases = {
      {"2 + x0 <= 4.5", R"(constant="2" ub="4.5")", {1, 0, 0}, "", true},
      {"x0 + x1 + abs(2) <= 6", R"(ub="6")", {1, 1, 0}, R"(<abs><number value="2"/></abs>)", true},
      {"x0 + ln 2 >= 5",
       R"(constant="-1" lb="5")",
       {1, 0, 0},
       R"(<ln><number value="2"/></ln>)",
       true},
      {"x0 - (-1) in [1, 4]",
       R"(lb="1" ub="4")",
       {1, 0, 0},
       R"(<negate><number value="1"/></negate>)",
       true},
      {"x0 + [x1] <= -5", R"(ub="-5")", {1, 0, 0}, x1, true},
      {"square(0.5 (2 x0)) <= 15.7",
       R"(ub="15.7")",
       {0, 0, 0},
       R"(<square><times><number value="0.5"/><variable idx="0" coef="2"/></times></square>)",
       false},
      {"x2 + negate(negate(x0)) = 1",
       R"(lb="1" ub="1")",
       {0, 0, 1},
       "<negate><negate>" + x0 + "</negate></negate>",
       true},
      {"x2 + (x0 + x1) - x0 / 4 >= 0",
       R"(constant="3" lb="0")",
       {0, 0, 1},
       "<minus><plus>" + x0 + x1 + "</plus><divide>" + x0 +
           R"(<number value="4"/></divide></minus>)",
       true},
      {"1.5 + e^x0 - 2 = 3",
       R"(constant="1.5" lb="3" ub="3")",
       {0, 0, 0},
       "<minus><exp>" + x0 + R"(</exp><number value="2"/></minus>)",
       false},
      {"x0 x1 + 4 - 3 in [1, 6]",
       R"(constant="-3" lb="1" ub="6")",
       {0, 0, 1},
       "<plus><times>" + x0 + x1 + R"(</times><number value="4"/></plus>)",
       false},
      {"a sum 30,000 deep", R"(ub="1")", {0, 0, 0}, deepSum(30000), false},
  };
  std::mt19937 random(20261230);
  std::uniform_real_distribution<double> coordinate(-5, 5);
  for (const Case& known : cases) {
    SCOPED_TRACE(known.name);
    QViLReader reader;
    QVInstance* instance = reader.readQViL(
        qvil({kThreeVariables,
              R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
              R"(<constraints numberOfConstraints="1"><con )" + known.row + "/></constraints>",
              {known.linear},
              known.tree.empty() ? "" : nonlinear("0", known.tree)}));
    instance->initForAlgDiff();
    const CouenneModel model(*instance);
    ASSERT_EQ(model.problem->nCons(), 1);
    // No constant is left in the body, and no argument of it is linear.
    Couenne::expression* body = model.problem->Con(0)->Body();
    EXPECT_EQ(body->Linearity() <= Couenne::LINEAR, known.linearBody);
    auto* group = dynamic_cast<Couenne::exprGroup*>(body);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getc0(), 0);
    for (int k = 0; k < body->nArgs(); ++k) {
      // A group without nonlinear terms holds the constant 0 as its one argument.
      Couenne::expression& argument = *body->ArgList()[k];
      if (argument.Type() == Couenne::CONST) {
        EXPECT_EQ(argument.Value(), 0);
      } else {
        EXPECT_GT(argument.Linearity(), Couenne::LINEAR) << k;
      }
    }
    double difference = NAN;
    for (int k = 0; k < 20; ++k) {
      const std::vector<double> x = {coordinate(random), coordinate(random), coordinate(random)};
      const CouenneAtPoint at(*model.problem, x);
      const double value = instance->calculateAllConstraintFunctionValues(x, true)[0];
      const double atPoint = value - at.body(0);
      if (k == 0) difference = atPoint;
      // Rounding errors grow with the terms: those of the deep sum reach 750,000.
      const double tolerance = 1e-12 * (1 + std::abs(value) + std::abs(difference));
      EXPECT_NEAR(atPoint, difference, tolerance);
      // The row's bounds less the difference are Couenne's.
      const double lower = instance->getConstraintLowerBounds()[0];
      const double upper = instance->getConstraintUpperBounds()[0];
      if (lower > -QVDBL_MAX) {
        EXPECT_NEAR(at.lower(0), lower - difference, tolerance);
      }
      if (upper < QVDBL_MAX) {
        EXPECT_NEAR(at.upper(0), upper - difference, tolerance);
      }
    }
  }
}

TEST(Couenne, SolvesRowsWithConstantAndLinearParts) {
  // Each was a false optimum, a false "infeasible" or a segmentation fault.
  struct Case {
    std::string name;
    Problem problem;
    double optimum;
  };
  const std::string x0 = R"(<variable idx="0"/>)";
  const std::string x1 = R"(<variable idx="1"/>)";
  const std::string twoIntegers = R"(<variables numberOfVariables="2"><var type="I" ub="5"/>
      <var type="I" ub="5"/></variables>)";
  const std::string sum = R"(<objectives numberOfObjectives="1"><obj maxOrMin="max"
      numberOfObjCoef="2"><coef idx="0">1</coef><coef idx="1">1</coef></obj></objectives>)";
  const std::string abs2 = nonlinear("0", R"(<abs><number value="2"/></abs>)");
  const std::string minX0 =
      R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">1</coef>
         </obj></objectives>)";
  const std::vector<Case> cases = {
      {"min -x0, 2 + x0 <= 4.5",
       {R"(<variables numberOfVariables="1"><var type="I" ub="5"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">-1</coef>
           </obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con constant="2" ub="4.5"/></constraints>)",
        {{1}},
        ""},
       -2},
      // -1 at x = 1; the constant lost cut it off, and -0.602 at x = -0.99 came out.
      {"min 0.1 (x - 1)^2 - cos(2 pi x), 1.78 - x >= 0.68",
       {R"(<variables numberOfVariables="1"><var lb="-4" ub="2"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        R"(<constraints numberOfConstraints="1"><con constant="1.78" lb="0.68"/></constraints>)",
        {{-1}},
        nonlinear("-1", R"(<minus><times><number value="0.1"/><square><minus>)" + x0 +
                            R"(<number value="1"/></minus></square></times><cos><times>
                            <number value="6.283185307179586"/>)" +
                            x0 + "</times></cos></minus>")},
       -1},
      {"max x0 + x1, x0 + x1 + abs(2) <= 6",
       {twoIntegers,
        sum,
        R"(<constraints numberOfConstraints="1"><con ub="6"/></constraints>)",
        {{1, 1}},
        abs2},
       4},
      {"min x0 + x1, x0 + x1 + abs(2) >= 5",
       {R"(<variables numberOfVariables="2"><var type="I" ub="2"/><var type="I" ub="2"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2"><coef idx="0">1</coef>
           <coef idx="1">1</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con lb="5"/></constraints>)",
        {{1, 1}},
        abs2},
       3},
      {"min x0, x0 + [x1] <= -5",
       {R"(<variables numberOfVariables="2"><var lb="-10" ub="10"/><var lb="-10" ub="10"/>
           </variables>)",
        minX0,
        R"(<constraints numberOfConstraints="1"><con ub="-5"/></constraints>)",
        {{1, 0}},
        nonlinear("0", x1)},
       -10},
      {"min -x0, square(0.5 (2 x0)) <= 15.7",
       {R"(<variables numberOfVariables="1"><var lb="-5" ub="5"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="0">-1</coef>
           </obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="15.7"/></constraints>)",
        {{0}},
        nonlinear("0", R"(<square><times><number value="0.5"/><variable idx="0" coef="2"/>
                          </times></square>)")},
       -std::sqrt(15.7)},
      {"max x0 + x1, x1 + negate(negate(x0)) <= 3",
       {twoIntegers,
        sum,
        R"(<constraints numberOfConstraints="1"><con ub="3"/></constraints>)",
        {{0, 1}},
        nonlinear("0", "<negate><negate>" + x0 + "</negate></negate>")},
       3},
      // Couenne's reformulation of an objective with a constant fixed x one above its least.
      {"min 2.302585 (e^x - 0.25), x an integer in [-1, 3]",
       {R"(<variables numberOfVariables="1"><var type="I" lb="-1" ub="3"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        "",
        {},
        nonlinear("-1", R"(<times><number value="2.302585"/><minus><exp>)" + x0 +
                            R"(</exp><number value="0.25"/></minus></times>)")},
       2.302585 * (std::exp(-1.0) - 0.25)},
      {"min x1^2, a sum 30,000 deep <= 1",
       {R"(<variables numberOfVariables="2"><var lb="-1" ub="1"/><var lb="-1" ub="1"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        R"(<constraints numberOfConstraints="1"><con ub="1"/></constraints>)",
        {{0, 0}},
        R"(<nonlinearExpressions numberOfNonlinearExpressions="2"><nl idx="-1"><square>)" + x1 +
            R"(</square></nl><nl idx="0">)" + deepSum(30000) + "</nl></nonlinearExpressions>"},
       0},
  };
  for (const Case& known : cases) {
    SCOPED_TRACE(known.name);
    const Reported solution = reported(solve("couenne", qvil(known.problem)));
    EXPECT_EQ(solution.type, "optimal") << solution.generalMessage << solution.description;
    EXPECT_NEAR(solution.objective, known.optimum, 1e-6);
  }
}

TEST(Couenne, ClaimsNoOptimumAtItsLimits) {
  // Neither has a finite optimum. Couenne called ln x0 + ... least at 1e-16, where the local
  // solver had moved its point off its least argument of ln, and x - cos x - sin(x^8) greatest
  // at 1,679,121, where x^8 is near its infinity.
  for (const Problem& problem : std::vector<Problem>{
           {R"(<variables numberOfVariables="3"><var ub="3"/><var lb="-3" ub="3"/>
               <var lb="-3" ub="3"/></variables>)",
            R"(<objectives numberOfObjectives="1"><obj maxOrMin="max"/></objectives>)",
            "",
            {},
            nonlinear("-1", R"(<negate><sum><ln><variable idx="0"/></ln><square><minus>
                <variable idx="0"/><number value="2"/></minus></square><sin><variable idx="1"/>
                </sin><sin><variable idx="2"/></sin></sum></negate>)")},
           {R"(<variables numberOfVariables="1"><var type="I" lb="-INF"/></variables>)",
            R"(<objectives numberOfObjectives="1"><obj maxOrMin="max"/></objectives>)",
            "",
            {},
            nonlinear("-1", R"(<minus><minus><variable idx="0"/><cos><variable idx="0"/></cos>
                </minus><sin><power><variable idx="0"/><number value="8"/></power></sin></minus>)")},
       }) {
    SCOPED_TRACE(problem.nonlinearParts);
    const Reported solution = reported(solve("couenne", qvil(problem)));
    EXPECT_NE(solution.type, "optimal");
    EXPECT_NE(solution.type, "infeasible");
  }
}

TEST(Couenne, CallsNoLinearProblemOptimalThatTheChecksOfEveryLibraryDoNotProve) {
  // x1 and x3 lower the objective by 3e-6 a unit without end (x3 - x1 falls along a ray of the
  // rows), which Couenne's tolerances took for an optimum.
  const Numbers problem = {
      {{-QVDBL_MAX, 2, 'I', 0},
       {-3, QVDBL_MAX, 'C', -3e-6},
       {1, QVDBL_MAX, 'I', 1},
       {-QVDBL_MAX, QVDBL_MAX, 'I', -3e-6}},
      {{1, 1, {1, 0, 3, 2}}, {-QVDBL_MAX, -3, {-3, -3, 1e-7, -1}}, {-2, 7, {-3, -1, 0, 0}}}};
  const Reported solution = reported(solve("couenne", qvil(problem)));
  EXPECT_EQ(solution.type, "error") << solution.description;
  EXPECT_THAT(solution.description, testing::StartsWith("CONTINUOUS_UNBOUNDED [COUENNE]"));
}

TEST(Couenne, CallsALinearProgramInfeasibleThatACertificateProvesWithoutASearch) {
  // x2 - x1 is 0 and 1: Couenne ended on a segmentation fault, twice.
  const Numbers problem = {
      {{-1, QVDBL_MAX, 'C', 3}, {4, QVDBL_MAX, 'C', 1}, {-1, QVDBL_MAX, 'C', -3e-6}},
      {{0, 0, {0, -2, 2}},
       {-QVDBL_MAX, QVDBL_MAX, {0, 0, 0}},
       {1, 1, {0, -1, 1}},
       {-QVDBL_MAX, QVDBL_MAX, {0, 1, 0}},
       {0, 0, {0, 4, -4}}},
      true};
  const Reported solution = reported(solve("couenne", qvil(problem)));
  EXPECT_EQ(solution.generalStatus, "normal") << solution.generalMessage;
  EXPECT_EQ(solution.type, "infeasible") << solution.description;
}

TEST(Couenne, RefusesNestingDeeperThanItsRecursionsByName) {
  // 30,000 sines of sums, each the argument of the next, ended Couenne on a segmentation fault.
  std::string tree;
  for (int k = 0; k < 30000; ++k) tree += R"(<sin><plus><variable idx="0"/>)";
  tree += R"(<variable idx="0"/>)";
  for (int k = 0; k < 30000; ++k) tree += "</plus></sin>";
  const Reported solution = reported(solve(
      "couenne", qvil({R"(<variables numberOfVariables="1"><var lb="-1" ub="1"/></variables>)",
                       R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
                       "",
                       {},
                       nonlinear("-1", tree)})));
  EXPECT_EQ(solution.generalStatus, "error");
  EXPECT_EQ(solution.generalMessage,
            "Couenne cannot take the expression of objective -1: it nests nonlinear operations "
            "5001 deep, deeper than Couenne's recursions can go (5000)");
}

struct GlobalOptimum {
  std::string name;
  Problem problem;
  double optimum;
  std::vector<double> values;
  /// A local solver for the problem, and whether it stops at a worse point.
  std::string localSolver;
  bool localIsWorse;
};

const std::string kQuartic = R"(<sum>
    <times><number value="3"/><power><variable idx="0"/><number value="4"/></power></times>
    <times><number value="4"/><power><variable idx="0"/><number value="3"/></power></times>
    <times><number value="-12"/><square><variable idx="0"/></square></times>)";

std::vector<GlobalOptimum> globalOptima() {
  return {
      // 3x^4 + 4x^3 - 12x^2 has the slope 12 x (x + 2)(x - 1): a local minimum -5 at 1, the
      // least -32 at -2, and 27 and 243 at the ends.
      {"quartic",
       {R"(<variables numberOfVariables="1"><var lb="-3" ub="3"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        "",
        {},
        nonlinear("-1", kQuartic + "</sum>")},
       -32,
       {-2},
       "ipopt",
       true},
      // -x0 x1 - 0.2 x2 over the simplex: -x0 x1 >= -(1 - x2)^2 / 4, and the concave bound is
      // least at x2 = 0, where it is -1/4; the vertex x2 = 1 is a local minimum of -0.2.
      {"bilinear over a simplex",
       {R"(<variables numberOfVariables="3"><var/><var/><var/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="2">-0.2</coef>
           </obj></objectives>)",
        R"(<constraints numberOfConstraints="1"><con lb="1" ub="1"/></constraints>)",
        {{1, 1, 1}},
        nonlinear("-1", R"(<times><variable idx="0" coef="-1"/><variable idx="1"/></times>)")},
       -0.25,
       {0.5, 0.5, 0},
       "ipopt",
       false},
      // y sin x <= 2 with x in [3.5, 10] and y in [0, 2], reached at x = 5 pi / 2; from x = 3.5,
      // where sin x < 0, a local solver drops y to 0.
      {"product with sin",
       {R"(<variables numberOfVariables="2"><var lb="3.5" ub="10"/><var ub="2"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj maxOrMin="max"/></objectives>)",
        "",
        {},
        nonlinear("-1", R"(<times><variable idx="1"/><sin><variable idx="0"/></sin></times>)")},
       2,
       {2.5 * 3.14159265358979323846, 2},
       "ipopt",
       true},
      // The quartic at whole x in [-3, 3] is 27, -32, -13, 0, -5, 32, 243, and -x y, with y in
      // [0, 1], adds at most 3: the least is -32 at x = -2, y = 0.
      {"integers",
       {R"(<variables numberOfVariables="2"><var type="I" lb="-3" ub="3"/><var ub="1"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
        "",
        {},
        nonlinear("-1", kQuartic + R"(<times><variable idx="0" coef="-1"/><variable idx="1"/>
                                      </times></sum>)")},
       -32,
       {-2, 0},
       "bonmin",
       true},
  };
}

TEST(Couenne, FindsTheGlobalOptimumWhereALocalSolverStopsShort) {
  for (const GlobalOptimum& known : globalOptima()) {
    SCOPED_TRACE(known.name);
    const std::string instance = qvil(known.problem);
    const Reported global = reported(solve("couenne", instance));
    EXPECT_EQ(global.generalStatus, "normal") << global.generalMessage;
    EXPECT_EQ(global.type, "optimal") << global.description;
    EXPECT_NEAR(global.objective, known.optimum, 1e-6);
    EXPECT_THAT(global.values, testing::Pointwise(testing::DoubleNear(1e-6), known.values));

    const Reported local = reported(solve(known.localSolver, instance));
    EXPECT_EQ(local.type, "locallyOptimal") << local.description;
    const double shortfall = (known.problem.objectives.find("max") != std::string::npos ? -1 : 1) *
                             (local.objective - known.optimum);
    if (known.localIsWorse) {
      EXPECT_GT(shortfall, 1);
    } else {
      EXPECT_NEAR(shortfall, 0, 1e-6);
    }
  }
}

TEST(Couenne, SolvesTheFormsThatItsReformulationWouldTakeApart) {
  const std::string x0 = R"(<variable idx="0"/>)";
  const std::string half = "<ln><divide>" + x0 + R"(<number value="2"/></divide></ln>)";
  const std::vector<std::tuple<std::string, double, double>> cases = {
      // 2^x - x has the slope 2^x ln 2 - 1, nil at x = -log2(ln 2).
      {R"(<minus><power><number value="2"/>)" + x0 + "</power>" + x0 + "</minus>",
       1 / std::log(2.0) + std::log2(std::log(2.0)), -std::log2(std::log(2.0))},
      // The same quotient by a constant twice, which Couenne reformulates once.
      {"<plus>" + half + half + "</plus>", 2 * std::log(0.05), 0.1},
  };
  for (const auto& [tree, optimum, at] : cases) {
    SCOPED_TRACE(tree);
    const Reported solution = reported(solve(
        "couenne", qvil({R"(<variables numberOfVariables="1"><var lb="0.1" ub="3"/></variables>)",
                         R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
                         "",
                         {},
                         nonlinear("-1", tree)})));
    EXPECT_EQ(solution.type, "optimal") << solution.generalMessage << solution.description;
    EXPECT_NEAR(solution.objective, optimum, 1e-6);
    EXPECT_THAT(solution.values, testing::Pointwise(testing::DoubleNear(1e-5), {at}));
  }
}

TEST(Couenne, SolvesWhereItsReformulationWouldFail) {
  // With x = y, Couenne's reformulation takes y for x and x y for x^2, which it then gives an
  // auxiliary variable while it walks the list of variables: where the list moved, the library
  // failed.
  const Reported solution = reported(
      solve("couenne",
            qvil({R"(<variables numberOfVariables="2"><var ub="10"/><var ub="10"/></variables>)",
                  R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
                  R"(<constraints numberOfConstraints="1"><con lb="0" ub="0"/></constraints>)",
                  {{1, -1}},
                  nonlinear("-1", R"(<times><variable idx="0"/><variable idx="1"/></times>)")})));
  EXPECT_EQ(solution.type, "optimal") << solution.generalMessage;
  EXPECT_NEAR(solution.objective, 0, 1e-6);
}

TEST(Couenne, SolvesLinearProgramsWhoseEqualitiesDependOnEachOther) {
  // Ipopt stops short on such rows. Without branching objects Couenne's search ended with the
  // local solver's point, and failed where Ipopt had none; where it had one, that point was
  // "optimal".
  struct Case {
    std::string name;
    Problem problem;
    double optimum;
  };
  const std::vector<Case> cases = {
      {"x1 = -5/3 three times",
       {R"(<variables numberOfVariables="2"><var lb="-1" ub="1"/><var lb="-3" ub="-1"/>
           </variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="2"><coef idx="0">-1</coef>
           <coef idx="1">-1</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="4"><con ub="4"/><con lb="0.625" ub="0.625"/>
           <con lb="-5" ub="-5"/><con lb="5" ub="5"/></constraints>)",
        {{0, 2}, {0, -0.375}, {0, 3}, {0, -3}},
        ""},
       2.0 / 3},
      {"x0 = 4/3 twice and x3 = -1/3",
       {R"(<variables numberOfVariables="4"><var lb="-INF"/><var lb="4"/><var ub="4"/>
           <var lb="-4" ub="3"/></variables>)",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="3"><coef idx="1">2</coef>
           <coef idx="2">1</coef><coef idx="3">-2</coef></obj></objectives>)",
        R"(<constraints numberOfConstraints="5"><con lb="1" ub="1"/><con/><con lb="1" ub="1"/>
           <con lb="-0.5" ub="-0.5"/><con lb="1" ub="1"/></constraints>)",
        {{0, 0, 0, -3},
         {-0.125, 0.125, 0, -0.375},
         {-0.75, 0, 0, 0},
         {0.375, 0, 0, 0},
         {-0.75, 0, 0, 0}},
        ""},
       26.0 / 3},
  };
  for (const Case& known : cases) {
    SCOPED_TRACE(known.name);
    const Reported solution = reported(solve("couenne", qvil(known.problem)));
    EXPECT_EQ(solution.type, "optimal") << solution.generalMessage;
    EXPECT_NEAR(solution.objective, known.optimum, 1e-9);
  }
}

TEST(Couenne, TellsAnIntegerProgramWithAnUnboundedRelaxationByWhetherItHasAPoint) {
  // In Couenne's search of such a program, Cbc failed an assertion on the integers of a point far
  // out, which ended the process.
  const std::string objective =
      R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="3"><coef idx="0">1</coef>
         <coef idx="1">-3</coef><coef idx="2">2</coef></obj></objectives>)";
  const std::string variables = R"(<variables numberOfVariables="3"><var type="I" lb="-3" ub="-2"/>
      <var type="I" lb="-INF"/><var lb="-1" ub="0"/></variables>)";
  for (const auto& [name, problem, type] :
       std::vector<std::tuple<std::string, Problem, std::string>>{
           // x1 grows without bound.
           {"a point", {variables, objective, "", {}, ""}, "error"},
           // 2 x0 = -5 has no integer x0.
           {"no point",
            {variables,
             objective,
             R"(<constraints numberOfConstraints="1"><con lb="-5" ub="-5"/></constraints>)",
             {{2, 0, 0}},
             ""},
            "infeasible"},
       }) {
    SCOPED_TRACE(name);
    const Reported solution = reported(solve("couenne", qvil(problem)));
    EXPECT_EQ(solution.type, type) << solution.generalMessage;
    if (type == "error") {
      EXPECT_THAT(solution.description, testing::StartsWith("CONTINUOUS_UNBOUNDED [COUENNE]"));
    }
  }
}

TEST(Couenne, ReportsPointsWithinTheBoundsOfTheirVariables) {
  // With coefficients of 1e7, Couenne's point had x2 = 2.5000000000000027 above its bound.
  const Reported solution = reported(solve(
      "couenne",
      qvil({R"(<variables numberOfVariables="4"><var lb="-2" ub="-1"/><var lb="0.5" ub="3"/>
               <var ub="2.5"/><var ub="10"/></variables>)",
            R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="4"><coef idx="0">-3</coef>
               <coef idx="1">1</coef><coef idx="2">-3</coef><coef idx="3">1e7</coef></obj>
               </objectives>)",
            R"(<constraints numberOfConstraints="2"><con ub="-17399998.75"/><con ub="17500003.25"/>
               </constraints>)",
            {{0, -1e7, 1, 0}, {1, 1e7, -1, 1}},
            ""})));
  EXPECT_EQ(solution.type, "optimal") << solution.generalMessage;
  const std::vector<std::pair<double, double>> bounds = {{-2, -1}, {0.5, 3}, {0, 2.5}, {0, 10}};
  ASSERT_EQ(solution.values.size(), bounds.size());
  for (std::size_t j = 0; j < bounds.size(); ++j) {
    EXPECT_GE(solution.values[j], bounds[j].first) << j;
    EXPECT_LE(solution.values[j], bounds[j].second) << j;
  }
}

TEST(Couenne, CallsNoProblemInfeasibleThatHasAPoint) {
  // Couenne called these infeasible: its bound tightening overflows after the search has met
  // points far out, or its set-up finds the relaxation infeasible under a cutoff of such a point.
  const std::string free = R"(<var lb="-INF"/>)";
  const auto oneRow = [](const std::string& row, const std::string& tree) {
    return R"(<constraints numberOfConstraints="1"><con )" + row + "/></constraints>" + tree;
  };
  const std::string minimum = R"(<objectives numberOfObjectives="1"><obj/></objectives>)";
  const std::string unbounded = "CONTINUOUS_UNBOUNDED [COUENNE]";
  struct Case {
    std::string name;
    Problem problem;
    std::string option;
    /// The status, and the start of its description.
    std::string type;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"min -x^2",
       {"<variables numberOfVariables=\"1\">" + free + "</variables>",
        minimum,
        "",
        {},
        nonlinear("-1", R"(<negate><square><variable idx="0"/></square></negate>)")},
       "",
       "error",
       unbounded},
      {"min x^3",
       {"<variables numberOfVariables=\"1\">" + free + "</variables>",
        minimum,
        "",
        {},
        nonlinear("-1", R"(<power><variable idx="0"/><number value="3"/></power>)")},
       "",
       "error",
       unbounded},
      {"min x y, 1 <= y <= 2",
       {"<variables numberOfVariables=\"2\">" + free + R"(<var lb="1" ub="2"/></variables>)",
        minimum,
        "",
        {},
        nonlinear("-1", R"(<times><variable idx="0"/><variable idx="1"/></times>)")},
       "",
       "error",
       unbounded},
      {"min x1, -2 x0 + 3 x1 <= 13, -4 x0 + 6 x1 >= 0",
       {"<variables numberOfVariables=\"2\">" + free + free + "</variables>",
        R"(<objectives numberOfObjectives="1"><obj numberOfObjCoef="1"><coef idx="1">1</coef>
           </obj></objectives>)",
        R"(<constraints numberOfConstraints="2"><con ub="13"/><con lb="0"/></constraints>)",
        {{-2, 3}, {-4, 6}},
        ""},
       "",
       "error",
       unbounded},
      // A cutoff below the optimum leaves Couenne no point: the problem has them all the same.
      {"min (x - 1)^2 with a cutoff of -5",
       {R"(<variables numberOfVariables="1"><var lb="-3" ub="3"/></variables>)",
        minimum,
        "",
        {},
        nonlinear("-1",
                  R"(<square><minus><variable idx="0"/><number value="1"/></minus></square>)")},
       R"(<solverOption name="art_cutoff" type="numeric" value="-5"/>)",
       "other",
       "OTHER[COUENNE]: Couenne called the problem infeasible, but the point given meets"},
      // Where no point meets the problem, the verdict stands.
      {"x^2 <= -1",
       {R"(<variables numberOfVariables="1"><var lb="-3" ub="3"/></variables>)",
        minimum,
        oneRow(R"(ub="-1")", ""),
        {},
        nonlinear("0", R"(<square><variable idx="0"/></square>)")},
       "",
       "infeasible",
       ""},
  };
  for (const Case& known : cases) {
    SCOPED_TRACE(known.name);
    const std::string options = known.option.empty()
                                    ? ""
                                    : qvol(R"(<solverOptions numberOfSolverOptions="1">)" +
                                           known.option + "</solverOptions>");
    const Reported solution = reported(solve("couenne", qvil(known.problem), options));
    EXPECT_EQ(solution.type, known.type) << solution.generalMessage;
    EXPECT_THAT(solution.description, testing::StartsWith(known.description));
    if (known.type == "other") {
      EXPECT_THAT(solution.values, testing::Pointwise(testing::DoubleNear(1e-6), {1}));
    }
  }
}

TEST(Couenne, ProvesNoMinimumOfALogarithmAtItsCutOff) {
  // ln x + (x - 2)^2 falls without bound as x goes to 0; Couenne takes ln x as ln 1e-50 below
  // 1e-50 and found its minimum there. Away from 0 the minimum is one.
  const std::string tree = R"(<plus><ln><variable idx="0"/></ln>
      <square><minus><variable idx="0"/><number value="2"/></minus></square></plus>)";
  for (const auto& [lower, type] :
       std::vector<std::pair<std::string, std::string>>{{"-1", "other"}, {"1", "optimal"}}) {
    SCOPED_TRACE(lower);
    const Reported solution = reported(solve(
        "couenne",
        qvil({R"(<variables numberOfVariables="1"><var lb=")" + lower + R"(" ub="3"/></variables>)",
              R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
              "",
              {},
              nonlinear("-1", tree)})));
    EXPECT_EQ(solution.type, type) << solution.description;
  }
}

TEST(Couenne, BranchesBeyondTheInfinityOfItsLinearSolver) {
  // A free variable of a relaxation may take a value that Clp's bounds cannot hold, 1e35 here.
  // Then the side below the branch is the whole node, and the side above it the rest: the search
  // goes on, where a Couenne built with its assertions stopped the program.
  Couenne::CouenneProblem problem(nullptr, nullptr, nullptr);
  problem.addVariable(false, problem.domain());
  double x = 1e35;
  double lower = 1;
  double upper = COUENNE_INFINITY;
  problem.domain()->push(1, &x, &lower, &upper);
  problem.addObjective(new Couenne::exprClone(problem.Var(0)), "min");
  OsiClpSolverInterface relaxation;
  relaxation.addCol(0, nullptr, nullptr, lower, relaxation.getInfinity(), 1);
  const Ipopt::SmartPtr<Ipopt::Journalist> journalist = new Ipopt::Journalist();
  Couenne::CouenneBranchingObject branching(&relaxation, nullptr, journalist, nullptr, &problem,
                                            problem.Var(0), 0, x, false, false);

  branching.branch(&relaxation);
  EXPECT_EQ(relaxation.getColLower()[0], lower);
  EXPECT_EQ(relaxation.getColUpper()[0], relaxation.getInfinity());
  relaxation.setColUpper(0, relaxation.getInfinity());
  branching.branch(&relaxation);
  EXPECT_GT(relaxation.getColLower()[0], x);
  EXPECT_EQ(relaxation.getColUpper()[0], relaxation.getInfinity());
  problem.domain()->pop();
}

TEST(Couenne, TakesTheOptionsOfTheDocumentAndOfCouenneOpt) {
  const std::string instance = qvil(globalOptima().back().problem);
  const auto nodeLimit = [](const std::string& attributes) {
    return qvol(R"(<solverOptions numberOfSolverOptions="1"><solverOption )" + attributes +
                R"( name="node_limit" type="integer" value="0"/></solverOptions>)");
  };
  // Bonmin's node limit stops the search before it has proved the optimum; under Couenne's prefix
  // or for another solver it is no option of this run.
  for (const auto& [attributes, type] : std::vector<std::pair<std::string, std::string>>{
           {R"(category="bonmin")", "other"},
           {R"(solver="couenne" category="bonmin")", "other"},
           {R"(solver="bonmin" category="bonmin")", "optimal"},
           {R"(category="couenne")", "optimal"},
           {"", "optimal"},
       }) {
    SCOPED_TRACE(attributes);
    const Reported solution = reported(solve("couenne", instance, nodeLimit(attributes)));
    EXPECT_EQ(solution.type, type) << solution.description;
  }

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "couenne-opt";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "couenne.opt") << "bonmin.node_limit 0\n";
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const Reported limited = reported(solve("couenne", instance));
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(limited.type, "other") << limited.description;
}

TEST(Couenne, RefusesWhatItCannotSolveInAnErrorResult) {
  const std::string variable = R"(<variables numberOfVariables="1"><var ub="4"/></variables>)";
  for (const auto& [problem, message] : std::vector<std::pair<Problem, std::string>>{
           {{variable, R"(<objectives numberOfObjectives="0"/>)", "", {}, ""},
            "Couenne NEEDS AN OBJECTIVE FUNCTION"},
           {{R"(<variables numberOfVariables="0"/>)",
             R"(<objectives numberOfObjectives="1"><obj constant="7"/></objectives>)",
             "",
             {},
             ""},
            "Couenne cannot solve a problem without variables"},
           {{R"(<variables numberOfVariables="1"><var type="D" ub="4"/></variables>)",
             R"(<objectives numberOfObjectives="1"><obj/></objectives>)",
             "",
             {},
             ""},
            "variable type not yet implemented"},
       }) {
    SCOPED_TRACE(message);
    const SolverRun run = test::run("couenne", qvil(problem));
    const Reported solution = reported(run.document);
    EXPECT_EQ(solution.generalStatus, "error");
    EXPECT_EQ(solution.generalMessage, message);
    EXPECT_THAT(run.output, testing::HasSubstr("THERE IS AN ERROR"));
  }
}

}  // namespace
}  // namespace qv::test
