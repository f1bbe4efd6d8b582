/*
 * Checks how an instance gathers nonlinear rows from its expressions and quadratic terms, and how
 * those rows are numbered, listed and traced. At first the trees hold the expressions alone; a Mod
 * request adds the quadratic terms to the same trees, which changes later answers, so the order of
 * calls in a test matters. The trees of the document in instanceData stay as they were, although
 * their nodes are shared with the combined ones.
 */
#include "ModelBuilding.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using test::addExpression;
using test::addQuadraticTerm;
using test::errorOf;
using test::infix;
using test::setSize;
using testing::ElementsAre;
using testing::Key;
using testing::Pair;

/// Row -1 has an expression, row 0 two and a quadratic term, row 2 quadratic terms only.
void buildMixedRows(QVInstance& instance) {
  setSize(instance, 8, 2, 3);
  // The two expressions of row 0 stand apart, with row -1 between them, so collecting a row cannot
  // rely on neighbours.
  addExpression(instance, 0, makeNode(NodeCode::sin, makeVariable(5)));
  addExpression(instance, -1, makeNode(NodeCode::exp, makeVariable(2)));
  addExpression(instance, 0, makeNumber(4));
  addQuadraticTerm(instance, {2, 7, 2, 2.5});
  addQuadraticTerm(instance, {0, 2, 2, 1});
  addQuadraticTerm(instance, {2, 5, 5, -1});
}

TEST(NonlinearStructure, QuadraticTermsJoinTheTreesButNotTheDocument) {
  QVInstance instance;
  buildMixedRows(instance);
  // Counts entries in the document, not rows: row 0 has two of the three.
  EXPECT_EQ(instance.getNumberOfNonlinearExpressions(), 3);
  QVExpressionTree* row0 = instance.getNonlinearExpressionTree(0);
  EXPECT_EQ(infix(row0->root), "(sin( x_5) + 4)");
  EXPECT_THAT(row0->getVariableIndiciesMap(), ElementsAre(Key(5)));
  EXPECT_EQ(instance.getNonlinearExpressionTree(2), nullptr);
  EXPECT_EQ(instance.getNumberOfNonlinearConstraints(), 1);
  EXPECT_THAT(instance.getNonlinearExpressionTreeIndexes(), ElementsAre(-1, 0));

  // From here on the quadratic terms are part of the trees. row0 still points to the tree of row
  // 0, which grew in place.
  EXPECT_THAT(instance.getNonlinearExpressionTreeModIndexes(), ElementsAre(-1, 0, 2));
  EXPECT_EQ(infix(row0->root), "((sin( x_5) + 4) + (x_2*x_2))");
  EXPECT_THAT(row0->getVariableIndiciesMap(), ElementsAre(Key(2), Key(5)));
  // Joining again must add nothing: row 2 shows its two terms once.
  instance.addQTermsToExressionTree();
  EXPECT_EQ(instance.getNonlinearExpressionTreeInInfix(2), "(((2.5*x_7)*x_2) + ((-1*x_5)*x_5))");
  EXPECT_THAT(instance.getAllNonlinearExpressionTreesMod(),
              ElementsAre(Key(-1), Pair(0, row0), Key(2)));
  EXPECT_EQ(instance.getNumberOfNonlinearObjectives(), 1);
  EXPECT_EQ(instance.getNumberOfNonlinearConstraints(), 2);
  // This count stays with the rows that have expressions, -1 and 0, and does not follow the Mod
  // indexes.
  EXPECT_EQ(instance.getNumberOfNonlinearExpressionTreeIndexes(), 2);
  EXPECT_THAT(instance.getQuadraticRowIndexes(), ElementsAre(0, 2));

  const std::vector<Nl>& document = instance.instanceData.nonlinearExpressions->nl;
  EXPECT_EQ(infix(document[0].expressionTree->root), "sin( x_5)");
  EXPECT_EQ(infix(document[2].expressionTree->root), "4");
  // The prefix list of row 0 begins with the plus for the quadratic term and the plus for the two
  // expressions; then comes sin, which is the document's own node and not a copy.
  EXPECT_EQ(instance.getNonlinearExpressionTreeModInPrefix(0)[2],
            document[0].expressionTree->root.get());
}

TEST(NonlinearStructure, NumbersTheNonlinearVariablesEvenAsTheFirstRequest) {
  QVInstance instance;
  buildMixedRows(instance);
  // Numbers go by ascending variable index, not by the order in which the terms were added.
  EXPECT_THAT(instance.getAllNonlinearVariablesIndexMap(),
              ElementsAre(Pair(2, 0), Pair(5, 1), Pair(7, 2)));
  const NonlinearRows& rows = instance.getNonlinearRows();
  EXPECT_EQ(rows.find(1), nullptr);
  EXPECT_EQ(rows.find(0)->expressions.size(), 2);
  EXPECT_EQ(rows.find(2)->quadraticTerms.size(), 2);
}

TEST(NonlinearStructure, ARowWithoutATreeHasNoNodes) {
  QVInstance instance;
  buildMixedRows(instance);
  const auto invalid = [](const std::string& form) {
    return "Error in getNonlinearExpressionTree" + form + ", rowIdx not valid";
  };
  // Row 2 has quadratic terms only and so no tree for these two requests. The Mod forms would
  // accept it, so they are tried with rows that have nothing nonlinear.
  EXPECT_EQ(errorOf([&] { instance.getNonlinearExpressionTreeInPrefix(2); }), invalid("InPrefix"));
  EXPECT_EQ(errorOf([&] { instance.getNonlinearExpressionTreeInPostfix(2); }),
            invalid("InPostfix"));
  EXPECT_EQ(errorOf([&] { instance.getNonlinearExpressionTreeModInPrefix(1); }),
            invalid("ModInPrefix"));
  EXPECT_EQ(errorOf([&] { instance.getNonlinearExpressionTreeModInPostfix(-2); }),
            invalid("ModInPostfix"));
  EXPECT_EQ(errorOf([&] { instance.getNonlinearExpressionTreeInInfix(9); }), invalid("InInfix"));
}

TEST(NonlinearStructure, DestructionTracesWhatWasRequested) {
  const auto traceAfter = [](auto request) {
    // The instance lives inside the captured function, so the output of its destructor is part of
    // the trace.
    return test::outputOf([&] {
      QVInstance instance;
      buildMixedRows(instance);
      (instance.*request)();
    });
  };
  EXPECT_EQ(traceAfter(&QVInstance::getQuadraticRowIndexes), "");
  EXPECT_EQ(traceAfter(&QVInstance::initializeNonLinearStructures), "");
  EXPECT_EQ(traceAfter(&QVInstance::getNonlinearExpressionTreeIndexes),
            "Deleting an expression tree from the map for row  -1\n"
            "Deleting an expression tree from the map for row  0\n"
            "Deleting  m_miNonlinearExpressionTreeIndexes\n"
            "Done Deleting  m_miNonlinearExpressionTreeIndexes\n");
  EXPECT_EQ(traceAfter(&QVInstance::getNonlinearExpressionTreeModIndexes),
            "Deleting  m_miNonlinearExpressionTreeModIndexes\n"
            "Done Deleting  m_miNonlinearExpressionTreeModIndexes\n");
  // Without trees nothing is traced, even though the indexes were requested.
  EXPECT_EQ(test::outputOf([] { QVInstance().getNonlinearExpressionTreeIndexes(); }), "");
}

TEST(Listing, ShowsEveryTermOnceWithTheBoundsOfItsRow) {
  QVInstance instance;
  setSize(instance, 2, 2, 5);
  instance.addVariable(1, "y", -QVDBL_MAX, 1.5, 'I');
  instance.addObjective(-1, "cost", "max", 9, 1, test::sparse({1, 0}, {2, -3}));
  instance.addConstraint(0, "range", 1, 4, 0);
  instance.addConstraint(1, "equal", 3, 3, 0);
  instance.addConstraint(2, "below", -QVDBL_MAX, 7, 0);
  instance.addConstraint(3, "above", 2, QVDBL_MAX, 0);
  // Column 0 holds 1 in row 0 and 5 in row 1; column 1 holds 2 in row 0 and 6 in row 4.
  test::setMatrix(instance, true, {0, 2, 4}, {0, 1, 0, 4}, {1, 5, 2, 6});
  addExpression(instance, -2, makeNode(NodeCode::square, makeVariable(1)));
  addExpression(instance, 1, makeNode(NodeCode::negate, makeVariable(0)));
  addQuadraticTerm(instance, {-1, 0, 0, 1});
  addQuadraticTerm(instance, {2, 0, 1, 8});
  instance.getNumberOfNonlinearExpressions();

  // Objectives run from the last, -2, to -1. Infinite bounds of a row are left out, and equal ones
  // become a single =. Linear terms use the name y, while trees keep x_1.
  const std::string listing =
      "\nObjectives:\n"
      "min (x_1)^2\n"
      "max 2*y + -3*x_0 + (x_0*x_0)\n"
      "\nConstraints:\n"
      "1 <= 1*x_0 + 2*y <= 4  range\n"
      "5*x_0 + -x_0 = 3  equal\n"
      "((8*x_0)*x_1) <= 7  below\n"
      "2 <= \n"
      "6*y\n"
      "\nVariables:\n"
      "x_0 Type = C  Lower Bound =  0  Upper Bound =  INF\n"
      "y Type = I  Lower Bound =  -INF  Upper Bound =  1.5\n";
  EXPECT_EQ(instance.printModel(), listing);
  EXPECT_EQ(instance.printModel(), listing);
  // Valid rows are -2 to 4; the extremes catch index arithmetic that would overflow.
  for (int row : {5, -3, QVINT_MAX, -QVINT_MAX - 1}) {
    EXPECT_EQ(instance.printModel(row), "row index not found; print command ignored\n");
  }
}

TEST(Listing, LinearTermsThatJoinATreeAreShownThereOnly) {
  QVInstance instance;
  setSize(instance, 6, 0, 1);
  test::setMatrix(instance, false, {0, 3}, {1, 2, 5}, {3, 0, 4});
  addExpression(instance, 0, makeNode(NodeCode::times, makeVariable(1), makeVariable(2)));
  EXPECT_EQ(instance.printModel(0), "3*x_1 + 0*x_2 + 4*x_5 + (x_1*x_2)\n");
  // This request moves linear terms whose variables occur in the tree: 3*x_1 joins it, 0*x_2
  // vanishes, and 4*x_5 stays linear.
  instance.getJacobianSparsityPattern();
  EXPECT_EQ(instance.printModel(0), "4*x_5 + ((x_1*x_2) + (3*x_1))\n");
  EXPECT_EQ(infix(instance.instanceData.nonlinearExpressions->nl[0].expressionTree->root),
            "(x_1*x_2)");
}

TEST(Listing, HandlesARowOfAMillionTerms) {
  constexpr int kTerms = 1'000'000;
  QVInstance instance;
  setSize(instance, 1, 1, 0);
  for (int k = 0; k < kTerms; ++k) addQuadraticTerm(instance, {-1, 0, 0, 1});
  // A term is printed as x_0*x_0 and so gives one star; at 2 it is worth 4, hence the sum of 4 *
  // kTerms below.
  const std::string text = instance.printModel(-1);
  EXPECT_EQ(std::count(text.begin(), text.end(), '*'), kTerms);
  EXPECT_EQ(instance.getNonlinearExpressionTree(-1)->calculateFunction(std::vector{2.}, true),
            4. * kTerms);
}

}  // namespace
}  // namespace qv
