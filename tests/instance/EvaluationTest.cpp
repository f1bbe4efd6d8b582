/*
 * Checks function values, gradients, Jacobians and Lagrangian Hessians of small problems against
 * numbers worked out by hand. Row -1 is the first objective, -2 the second, and rows from 0 are
 * constraints. Calls share the point last evaluated: the new-point flag and the highest order
 * decide what is computed again, so the sequence of calls in a test matters. The structure tests
 * then look at the layout of the sparse Jacobian and at the merged expression trees behind the
 * results.
 */
#include <functional>

#include "Formulas.h"
#include "support/TestSupport.h"

namespace qv::formulas {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// The objective x0 x1 + 2 x2 + 5, which lists x2 twice, and the constraint x0^2 + 3 x0 + 4 x2 + 1.
struct Sample : Problem {
  Sample() : Problem(3, 1, 1) {
    // The second coefficient of x2 wins, so the objective has 2 x2 and not 9 x2.
    addObjective(-1, "", "min", 5, 1, test::sparse({2, 2}, {7, 2}));
    addConstraint(0, "", 0, 20, 1);
    // The objective's product is stored as a quadratic term and the constraint's square as an
    // expression tree, so both forms of nonlinearity take part.
    test::addQuadraticTerm(*this, {-1, 0, 1, 1});
    add(0, power(x(0), 2));
    // Column major for one row: x0 has 3, x1 has nothing, x2 has 4. As x0 also occurs in the
    // square, its entry mixes a constant and a varying part.
    test::setMatrix(*this, true, {0, 1, 1, 2}, {0, 0}, {3, 4});
  }
};

const Values kPoint = {1, 2, 3};
const Values kOne = {1};

TEST(Evaluation, JoinsConstantLinearAndNonlinearParts) {
  // Both settings of the flag must give identical numbers: the objective is 1*2 + 2*3 + 5 = 13,
  // the constraint 1 + 3 + 12 + 1 = 17.
  for (const bool trees : {false, true}) {
    Sample sample;
    sample.useExpressionTreesForFunctionValues = trees;
    // The first point counts although it is not called new.
    EXPECT_THAT(listOf(sample.calculateAllObjectiveFunctionValues(kPoint, {}, {}, false, 0)),
                ElementsAre(13));
    EXPECT_THAT(listOf(sample.calculateAllConstraintFunctionValues(kPoint, {}, {}, false, 0)),
                ElementsAre(17));
    EXPECT_THAT(listOf(sample.calculateObjectiveFunctionGradient(kPoint, {}, {}, -1, false, 1)),
                ElementsAre(2, 1, 2));
    const auto& jacobian = sample.calculateAllConstraintFunctionGradients(kPoint, {}, {}, false, 1);
    // The purely linear x2 precedes x0, whose derivative is 2*1 + 3 = 5.
    EXPECT_THAT(jacobian.indexes, ElementsAre(2, 0));
    EXPECT_THAT(jacobian.values, ElementsAre(4, 5));
    // Objective multiplier 3 and constraint multiplier 5 give 5*2 = 10 for x0 twice and 3*1 = 3
    // for the pair x0, x1. The symmetric pair appears once, and the linear x2 has no entry.
    EXPECT_THAT(sample.calculateLagrangianHessian(kPoint, Values{3}, Values{5}, false, 2)->values,
                ElementsAre(10, 3));
    // Whoever does not want the Hessian need not repeat its multipliers.
    EXPECT_EQ(sample.calculateAllConstraintFunctionValues(kPoint, {}, {}, false, 2)[0], 17);
  }
}

TEST(Evaluation, KeepsThePointThatWasAnnounced) {
  Sample sample;
  Values point = kPoint;
  sample.calculateFunctionValue(-1, point, true);
  // Overwriting the caller's vector must not matter, because with the flag false the instance
  // works from the point it kept. At 100 the derivative for x0 would be 203, not 5.
  point.assign(3, 100);
  EXPECT_EQ(sample.calculateFunctionValue(0, point, false), 17);
  EXPECT_TRUE(sample.getFirstOrderResults(point, {}, {}));
  EXPECT_THAT(sample.getJacobianSparsityPattern().values, ElementsAre(4, 5));
}

TEST(Evaluation, NeedsOnlyTheMultipliersOfRowsThatExist) {
  Problem unconstrained(1, 2, 0);
  // Only the first objective enters the Hessian: x0^2 gives 2, whereas including x0^3 with the
  // same weight would add 6. One objective multiplier therefore suffices for two objectives.
  unconstrained.add(-1, power(x(0), 2)).add(-2, power(x(0), 3));
  EXPECT_THAT(unconstrained.calculateLagrangianHessian(kOne, kOne, {}, true, 2)->values,
              ElementsAre(2));

  Problem feasibility(1, 0, 1);
  feasibility.add(0, power(x(0), 3));
  // Without an objective its multipliers may be empty. The second derivative of x0^3 at 1 is 6.
  EXPECT_THAT(feasibility.calculateLagrangianHessian(kOne, {}, kOne, true, 2)->values,
              ElementsAre(6));
}

TEST(Evaluation, CopesWithoutNonlinearVariables) {
  Problem linear(2, 1, 1);
  // Row major, listing 2 for x1 before 3 for x0. The gradient below keeps that order, and the
  // value is 3*1 + 2*2 = 7.
  test::setMatrix(linear, false, {0, 2}, {1, 0}, {2, 3});
  EXPECT_EQ(linear.getLagrangianHessianSparsityPattern(), nullptr);
  // A null Hessian is the regular answer when nothing is nonlinear, even at order 2, so callers
  // must test for it.
  EXPECT_EQ(linear.calculateLagrangianHessian(kPoint, kOne, kOne, true, 2), nullptr);
  EXPECT_EQ(linear.calculateFunctionValue(0, kPoint, false), 7);
  EXPECT_THAT(linear.calculateConstraintFunctionGradient(kPoint, 0, false).values,
              ElementsAre(2, 3));
  EXPECT_THAT(linear.forwardAD(0, {}), ElementsAre());

  Problem constant(0, 1, 0);
  // A product without factors counts as 1, so the objective is the constant 3 although the problem
  // has no variables and its point is empty.
  constant.add(-1, call(NodeCode::product, {}) + 2);
  EXPECT_EQ(constant.calculateAllObjectiveFunctionValues({}, kOne, {}, true, 2)[0], 3);
  EXPECT_THAT(constant.forwardAD(0, {}), ElementsAre(3));
  EXPECT_THAT(constant.forwardAD(1, {}), ElementsAre(0));
  // The reverse sweep yields values per variable, hence none here, while the forward sweeps above
  // still yield one value per nonlinear row.
  EXPECT_THAT(constant.reverseAD(2, kOne), ElementsAre());
}

TEST(Evaluation, RefusesBadArguments) {
  Sample s;
  const Values& p = kPoint;
  // Common ending of the messages from the four gradient methods, which refuse order 0.
  const std::string order = " highestOrder should be 1 or 2";
  // The cases run one after another on the same Sample, so a refused call must not keep the next
  // one from reaching its own check. With one objective and one constraint, -2 and 1 are the
  // nearest invalid rows.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { s.getIterateResults(kOne, {}, {}, true, 0); },
       "the point needs a value for each variable"},
      {[&] { s.getIterateResults(p, {}, {}, true, 3); }, "Derivative should be order 0, 1, or 2"},
      {[&] { s.getSecondOrderResults(p, {}, kOne); },
       "must have a multiplier for the objective function even if zero when calling "
       "getSecondOrderResults"},
      {[&] { s.getSecondOrderResults(p, kOne, {}); },
       "cannot have a null vector of lagrange multipliers when calling getSecondOrderResults -- "
       "okay if  zero"},
      {[&] { s.calculateFunctionValue(-2, p, true); },
       "objective function index not valid in QVInstance::calculateFunctionValue"},
      {[&] { s.calculateFunctionValue(1, p, true); },
       "constraint index not valid in QVInstance::calculateFunctionValue"},
      {[&] { s.calculateObjectiveFunctionGradient(p, 0, true); },
       "invalid index passed to calculateObjectiveFunctionGradient"},
      {[&] { s.calculateConstraintFunctionGradient(p, -1, true); },
       "invalid index passed to calculateConstraintFunctionGrad"},
      {[&] { s.calculateHessian(p, -2, true); }, "invalid index passed to calculateHessian"},
      {[&] { s.calculateHessian(p, 1, true); }, "invalid index passed to calculateHessian"},
      {[&] { s.calculateObjectiveFunctionGradient(p, {}, {}, -1, true, 0); },
       "When calling calculateObjectiveFunctionGradient" + order},
      {[&] { s.calculateAllObjectiveFunctionGradients(p, {}, {}, true, 0); },
       "When calling calculateAllObjectiveFunctionGradients" + order},
      {[&] { s.calculateConstraintFunctionGradient(p, {}, {}, 0, true, 0); },
       "When calling calculateConstraintFunctionGradient" + order},
      {[&] { s.calculateAllConstraintFunctionGradients(p, {}, {}, true, 0); },
       "When calling calculateAllConstraintFunctionGradients" + order},
      {[&] { s.calculateLagrangianHessian(p, kOne, kOne, true, 1); },
       "When calling calculateLagrangianHessian highestOrder should be 2"},
  };
  for (const auto& [action, message] : cases) EXPECT_EQ(test::errorOf(action), message);
}

TEST(JacobianStructure, PutsConstantEntriesBeforeTheVariablesOfTheTree) {
  for (const bool columnMajor : {true, false}) {
    // x2 x1 + 3 x1 + 0 x2 + 4 x5, then 6 x4 + 7 x0, then x3^0 + x4^2
    Problem problem(6, 0, 3);
    // Although x3^0 is constant, x3 stands in the tree and so keeps a Jacobian entry whose value
    // is 0.
    problem.add(0, x(2) * x(1)).add(2, power(x(3), 0) + power(x(4), 2));
    if (columnMajor) {
      // Both branches describe the same matrix. They differ in the order in which the entries of
      // row 1 are met, x0 first by column and x4 first by row, and the Jacobian follows that
      // order.
      test::setMatrix(problem, true, {0, 1, 2, 3, 3, 4, 5}, {1, 0, 0, 1, 0}, {7, 3, 0, 6, 4});
    } else {
      test::setMatrix(problem, false, {0, 3, 5, 5}, {1, 2, 5, 4, 0}, {3, 0, 4, 6, 7});
    }
    EXPECT_EQ(problem.getSparseJacobianFromColumnMajor(), columnMajor);
    EXPECT_EQ(problem.getSparseJacobianFromRowMajor(), !columnMajor);

    const SparseJacobianMatrix& jacobian = problem.getJacobianSparsityPattern();
    EXPECT_THAT(jacobian.starts, ElementsAre(0, 3, 5, 7));
    // The number of leading entries per row that do not depend on the point. In row 0 only x5
    // counts, since x1 and x2 also occur in the product.
    EXPECT_THAT(jacobian.constantCounts, ElementsAre(1, 2, 0));
    EXPECT_THAT(jacobian.indexes,
                ElementsAre(5, 1, 2, columnMajor ? 0 : 4, columnMajor ? 4 : 0, 3, 4));
    // Before any evaluation the constant entries already hold their coefficients, and entries of
    // tree variables are 0.
    Values values = {4, 0, 0, columnMajor ? 7.0 : 6.0, columnMajor ? 6.0 : 7.0, 0, 0};
    EXPECT_THAT(jacobian.values, ElementsAreArray(values));

    // Evaluation updates the matrix behind the existing reference: x1 gets 20 + 3 = 23, x2 gets 10
    // + 0 = 10, and x4 in row 2 gets 2*40 = 80. Constant entries stay as they were.
    problem.getIterateResults(Values{0, 10, 20, 30, 40, 50}, {}, {}, true, 1);
    values[1] = 23;
    values[2] = 10;
    values[6] = 80;
    EXPECT_THAT(jacobian.values, ElementsAreArray(values));
  }
}

TEST(JacobianStructure, LagrangianTreeWeighsTheMergedTreesAndLeavesTheDocument) {
  Sample sample;
  // Writes the constraint's stored tree as text, so that any change to it shows up in a
  // comparison.
  const auto document = [&] {
    return sample.instanceData.nonlinearExpressions->nl[0]
        .expressionTree->root->getNonlinearExpressionInXML();
  };
  const std::string before = document();

  // Multipliers act as extra variables after x0 to x2: index 3 for the constraint, 4 for the
  // objective. The linear 3 x0 is merged in because x0 is nonlinear, while the terms in x2 stay
  // out.
  QVExpressionTree& lagrangian = sample.getLagrangianExpTree();
  // 100 (x0 x1) + 10 (x0^2 + 3 x0): the constraint's multiplier comes first.
  EXPECT_EQ(lagrangian.calculateFunction(Values{1, 2, 3, 10, 100}, true), 240);
  // The Lagrangian holds the very node of the constraint's merged tree, not a copy, so altering
  // one alters the other.
  EXPECT_EQ(&lagrangian.root->child(1).child(1),
            sample.getNonlinearExpressionTreeMod(0)->root.get());
  EXPECT_EQ(document(), before);
}

}  // namespace
}  // namespace qv::formulas
