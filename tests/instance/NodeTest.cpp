/*
 * Checks expression nodes and trees: evaluation, notation, XML, comparison, conversion to and from
 * node lists, and lifetime. Trees are built by makeNode and its relatives, while over gives a node
 * any number of constant operands, even one that does not fit its kind. Nodes can have several
 * owners, which the list and sharing tests rely on.
 */
#include <cmath>
#include <numbers>

#include "ModelBuilding.h"
#include "support/TestSupport.h"
#include "support/XmlDocument.h"

namespace qv {
namespace {

using test::errorOf;
using test::infix;
using testing::ElementsAre;
using testing::NanSensitiveDoubleEq;
using testing::Pair;
using enum NodeCode;

constexpr double kNaN = QVNaN();

// Drops the child slots of the new node, so the operand count can differ from the arity of the
// kind.
NodePtr over(NodeCode code, const std::vector<double>& operands) {
  NodePtr node = makeNode(code);
  node->children.clear();
  for (double operand : operands) node->children.push_back(makeNumber(operand));
  return node;
}

// Turns borrowed pointers into owning links. The temporary link takes over a node without being
// counted as an owner, so it must be released after share; letting it go out of scope would take
// away someone else's ownership.
std::vector<NodePtr> linksTo(const std::vector<QVnLNode*>& nodes) {
  std::vector<NodePtr> links;
  for (QVnLNode* node : nodes) {
    NodePtr link(node);
    links.push_back(QVnLNode::share(link));
    static_cast<void>(link.release());
  }
  return links;
}

// The NaN operands pin down how comparisons fall. min and max keep the first operand until a later
// one beats it: {1, NaN, 3} gives 3, but {NaN, 5} stays NaN. if takes its second operand for a
// condition of 0 or more, so NaN leads to the third. allDiff counts two NaN as different. erf is
// tanh of a cubic: for 2 the argument is 2 * 1.1284 + 8 * 0.1011, about 3.07.
TEST(Node, EveryKindHasItsValueTokenAndNotation) {
  const struct {
    const char* name;
    std::vector<double> operands;
    double value;
    const char* token;
    const char* infix;
  } cases[] = {
      {"plus", {7, 2}, 9, "1001[2]", "(7 + 2)"},
      {"sum", {1, 2, 4}, 7, "1002[3]", "(1 + 2 + 4)"},
      {"sum", {}, 0, "1002[0]", "()"},
      {"minus", {7, 2}, 5, "1003[2]", "(7 - 2)"},
      {"negate", {7}, -7, "1004[1]", "-7"},
      {"times", {7, 2}, 14, "1005[2]", "(7*2)"},
      {"divide", {7, 2}, 3.5, "1006[2]", "(7 / 2)"},
      {"power", {-2, 3}, -8, "1009[2]", "(-2 ^ 3)"},
      {"product", {2, 3, 4}, 24, "1010[3]", "(2 * 3 * 4)"},
      {"product", {}, 1, "1010[0]", "()"},
      {"abs", {-.5}, .5, "2001[1]", "abs( -.5)"},
      {"square", {-3}, 9, "2005[1]", "(-3)^2"},
      {"sqrt", {9}, 3, "2006[1]", "sqrt( 9)"},
      {"ln", {2}, std::numbers::ln2, "2007[1]", "ln( 2)"},
      {"ln", {-1}, kNaN, "2007[1]", "ln( -1)"},
      {"exp", {1}, std::numbers::e, "2010[1]", "exp( 1)"},
      {"sin", {1}, 0.8414709848078965, "3001[1]", "sin( 1)"},
      {"cos", {1}, 0.5403023058681398, "3002[1]", "cos( 1)"},
      {"min", {4, kNaN, 3, 5}, 3, "4010[4]", "min(4 , NaN , 3 , 5)"},
      {"max", {1, kNaN, 3}, 3, "4011[3]", "max(1 , NaN , 3)"},
      {"max", {kNaN, 5}, kNaN, "4011[2]", "max(NaN , 5)"},
      {"erf",
       {2},
       std::tanh(2 * 1.128409090909091 + 8 * 0.10113636363636364),
       "4625[1]",
       "erf( 2)"},
      {"erf", {1000}, 1, "4625[1]", "erf( 1000)"},
      {"number", {}, 0, "5001", "0"},
      {"PI", {}, 3.141592653589793, "5003", "PI"},
      {"E", {}, 2.718281828459045, "5004", "E"},
      {"if", {0, 5, 6}, 5, "7001[3]", "if(0,5,6)"},
      {"if", {-1, 5, 6}, 6, "7001[3]", "if(-1,5,6)"},
      {"if", {kNaN, 5, 6}, 6, "7001[3]", "if(NaN,5,6)"},
      {"allDiff", {}, 1, "7016[0]", nullptr},
      {"allDiff", {2, kNaN, 3, 2}, 0, "7016[4]", nullptr},
      {"allDiff", {kNaN, 1, kNaN}, 1, "7016[3]", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    const NodePtr node = over(nodeCodeNamed(c.name).value(), c.operands);
    EXPECT_THAT(node->calculateFunction({}), NanSensitiveDoubleEq(c.value));
    EXPECT_THAT(node->computedValue, NanSensitiveDoubleEq(c.value));
    EXPECT_EQ(node->getTokenName(), c.name);
    EXPECT_EQ(node->getTokenNumber(), c.token);
    if (c.infix) {
      EXPECT_EQ(infix(node), c.infix);
    }
    // A clone has as many slots as its kind has fixed operands, and none for a kind of any arity,
    // however many children the source has.
    const int slots = node->arity() == kAnyArity ? 0 : sizeOf(c.operands);
    EXPECT_EQ(node->cloneQVnLNode()->numberOfChildren(), slots);
  }
}

// The point has two values, so reading variable 98 or 99 would be an error. For {1, 4} the
// condition is 1 and the result 2.5 * 4 = 10; for {-1, 4} the choice falls on variable 99 and
// fails.
TEST(Node, EvaluatesNeitherTheOtherBranchNorTheChildrenOfAVariable) {
  NodePtr scaled = makeVariable(1, 2.5);
  scaled->children.push_back(makeVariable(98));
  const NodePtr choice =
      makeNode(conditional, makeVariable(0), std::move(scaled), makeVariable(99));
  EXPECT_EQ(choice->calculateFunction(std::vector{1., 4.}), 10);
  EXPECT_EQ(errorOf([&] {
              choice->calculateFunction(std::vector{-1., 4.});
            }),
            "the point has no value for variable 99");

  // An entry that is already there keeps its number, and new variables continue from the size of
  // the map: 0 gets 1, then 1 gets 2. Variable 98, below another variable, is not collected.
  std::map<int, int> map = {{99, 0}};
  choice->getVariableIndexMap(map);
  EXPECT_THAT(map, ElementsAre(Pair(0, 1), Pair(1, 2), Pair(99, 0)));
}

TEST(Node, MalformedTreesAreErrors) {
  EXPECT_EQ(errorOf([] { makeNode(plus)->calculateFunction({}); }),
            "the plus node lacks an operand");
  EXPECT_EQ(errorOf([] { makeNode(min)->calculateFunction({}); }), "the min node lacks an operand");
  EXPECT_EQ(errorOf([] { QVExpressionTree().calculateFunction({}, true); }),
            "the expression tree has no root");

  // Infix text is put together on a stack: plus with one operand finds too little there, while sin
  // with two leaves one over, which shows only at the end.
  const std::string prefix = "There is an error in the QVExpression Tree -- ";
  EXPECT_EQ(errorOf([] { infix(over(plus, {1})); }), prefix + "Problem writing plus operater");
  EXPECT_EQ(errorOf([] { infix(makeNode(NodeCode::cos)); }),
            prefix + "Problem writing cos operater ");
  EXPECT_EQ(errorOf([] {
              infix(over(NodeCode::sin, {1, 2}));
            }),
            prefix + "stack size should be 1 at end");
  EXPECT_EQ(errorOf([] {
              infix(over(conditional, {1, 2}));
            }),
            "The if node must have three children");
  EXPECT_EQ(errorOf([] { infix(makeNode(negate, over(allDiff, {1}))); }),
            "operator allDiff not supported");
}

TEST(Node, WritesItsElement) {
  auto named = std::make_unique<QVnLNodeNumber>();
  named->value = .5;
  named->setId("half");
  named->setType("random");
  NodePtr parent = makeVariable(3, 0.1234567);
  parent->children.push_back(makeNode(pi));
  // The token name rounds the coefficient to six digits, while the element below keeps all seven.
  EXPECT_EQ(parent->getTokenName(), "variable[1]:3:0.123457:real:");
  EXPECT_EQ(makeVariable(3, 2e-7)->getTokenNumber(), "6001[0]:3:2e-07:real:");

  const NodePtr root = makeNode(sum, makeNode(NodeCode::sqrt, makeVariable(0)), std::move(named),
                                makeNumber(2), std::move(parent), makeNode(max));
  EXPECT_EQ(root->getNonlinearExpressionInXML(),
            R"(<sum><squareRoot><variable  idx="0"  coef="1"/></squareRoot>)"
            R"(<number  value=".5" type="random"  id="half"/><number  value="2" type="real"/>)"
            R"(<variable  idx="3"  coef=".1234567"><PI/></variable><max/></sum>)");
  // The element name differs from the token name sqrt; both lead to the same code.
  EXPECT_EQ(nodeCodeNamed("squareRoot"), NodeCode::sqrt);
}

// Written as it stands, the id would end its attribute early and add a second value; the parsed
// document has to give back the same text.
TEST(Node, AQuoteInAnIdStaysInsideItsAttribute) {
  QVnLNodeNumber node;
  node.setId(R"(a" value="9)");
  EXPECT_EQ(test::XmlDocument(node.getNonlinearExpressionInXML()).text("/number/@id"), node.id());
}

TEST(Node, ComparesStructureOnly) {
  const auto tree = [](NodeCode code, NodePtr second) {
    return QVExpressionTree(makeNode(negate, makeNode(code, makeNumber(1), std::move(second))));
  };
  const QVExpressionTree reference = tree(plus, makeVariable(0));
  EXPECT_TRUE(reference.IsEqual(tree(plus, makeVariable(5, 2))));
  EXPECT_FALSE(reference.IsEqual(tree(minus, makeVariable(0))));
  EXPECT_FALSE(reference.IsEqual(tree(plus, makeNumber(0))));
  EXPECT_FALSE(reference.IsEqual(tree(plus, nullptr)));
  EXPECT_FALSE(reference.IsEqual(QVExpressionTree()));
  EXPECT_FALSE(over(sum, {1})->IsEqual(*over(sum, {1, 1})));
}

TEST(Node, ListsLinkBackIntoTheSameTree) {
  const NodePtr root =
      makeNode(minus, makeNode(sum, makeVariable(0), makeVariable(1), makeNode(e)), makeNumber(4));
  // The first letter of a token is enough to show the order: m for minus, s for sum, v for
  // variable, E, and n for number.
  const auto tokens = [](const std::vector<QVnLNode*>& nodes) {
    std::string text;
    for (const QVnLNode* node : nodes) text += node->getTokenName().front();
    return text;
  };
  EXPECT_EQ(tokens(root->getPrefixFromExpressionTree()), "msvvEn");
  EXPECT_EQ(tokens(root->getPostfixFromExpressionTree()), "vvEsnm");

  // The result is the root node itself, not a copy. The list holds links of its own, so the nodes
  // stay alive while they are joined anew.
  EXPECT_EQ(QVnLNode::createExpressionTreeFromPrefix(linksTo(root->getPrefixFromExpressionTree())),
            root);
  EXPECT_EQ(infix(root), "((x_0 + x_1 + E) - 4)");
  EXPECT_EQ(
      QVnLNode::createExpressionTreeFromPostfix(linksTo(root->getPostfixFromExpressionTree())),
      root);
  EXPECT_EQ(infix(root), "((x_0 + x_1 + E) - 4)");

  EXPECT_EQ(QVnLNode::createExpressionTreeFromPrefix({}), nullptr);
  // plus followed by one number lacks an operand; number followed by a number leaves a node over.
  for (NodeCode first : {plus, number}) {
    std::vector<NodePtr> nodes;
    nodes.push_back(makeNode(first));
    nodes.push_back(makeNumber(1));
    EXPECT_EQ(errorOf([&] { QVnLNode::createExpressionTreeFromPrefix(std::move(nodes)); }),
              "the list of nodes does not make one tree");
  }
}

// At 3 the shared square counts twice, 9 + 9 = 18. Dropping original and then twice leaves negated
// as the last owner, which still gives -4 at 2.
TEST(Node, ASharedSubtreeLivesAsLongAsAnyOfItsOwners) {
  NodePtr original = makeNode(square, makeVariable(0));
  NodePtr twice = makeNode(plus, QVnLNode::share(original), QVnLNode::share(original));
  const NodePtr negated = makeNode(negate, QVnLNode::share(original));
  original.reset();
  EXPECT_EQ(twice->calculateFunction(std::vector{3.}), 18);
  twice.reset();
  EXPECT_EQ(negated->calculateFunction(std::vector{2.}), -4);
}

TEST(ExpressionTree, KeepsItsValueAndItsIndexMapUntilToldOtherwise) {
  QVExpressionTree tree(makeNode(sum, makeVariable(1), makeVariable(0), makeVariable(1)));
  // 2 + 1 + 2 = 5. With false the stored value is returned, although the new point would give 0.
  EXPECT_EQ(tree.calculateFunction(std::vector{1., 2.}, true), 5);
  EXPECT_EQ(tree.calculateFunction(std::vector{0., 0.}, false), 5);

  // Numbers follow the order of the first visit: variable 1 comes first and gets 0. The map is
  // kept, so a change to the tree shows only after indexMap is reset.
  EXPECT_THAT(tree.getVariableIndiciesMap(), ElementsAre(Pair(0, 1), Pair(1, 0)));
  tree.root->children.push_back(makeVariable(7));
  EXPECT_FALSE(tree.getVariableIndiciesMap().contains(7));
  tree.indexMap.reset();
  EXPECT_EQ(tree.getVariableIndiciesMap().at(7), 2);
}

TEST(Node, NoOperationRecursesOnDepth) {
  // Several times what the stack would hold. The chain leans left and right in turn.
  constexpr int kDepth = 300'000;
  const auto chain = [] {
    NodePtr root = makeVariable(0);
    for (int k = 0; k < kDepth; ++k) {
      root = k % 2 ? makeNode(plus, std::move(root), makeNumber(1))
                   : makeNode(plus, makeNumber(1), std::move(root));
    }
    return QVExpressionTree(std::move(root));
  };
  QVExpressionTree tree = chain();
  EXPECT_EQ(tree.calculateFunction(std::vector{2.}, true), kDepth + 2);
  EXPECT_EQ(tree.getVariableIndiciesMap().size(), 1);
  EXPECT_EQ(tree.getPrefixFromExpressionTree().size(), 2 * kDepth + 1);
  EXPECT_EQ(tree.getPostfixFromExpressionTree().back(), tree.root.get());
  // The second chain is destroyed right after this statement, so destruction has to cope with the
  // depth as well.
  EXPECT_TRUE(tree.IsEqual(chain()));
  // A level adds six characters, an opening parenthesis, " + ", "1" and a closing parenthesis, to
  // the three of x_0.
  EXPECT_EQ(infix(tree.root).size(), 6 * kDepth + 3);
  // The last level, k = 299999, is odd, so the number stands on the right and its element comes
  // just before the closing tag.
  EXPECT_TRUE(tree.root->getNonlinearExpressionInXML().ends_with("/></plus>"));
}

}  // namespace
}  // namespace qv
