/*
 * Writes an expression tree as text in a single walk, driven by a table that gives each operator
 * its opening, separating and closing text. On the first visit to a node its operands are checked.
 * A leaf is then written at once, while an operator is written piece by piece as the walk comes
 * back to it between its children. A failed check throws in the middle of the walk, and the text
 * then keeps what was appended up to there.
 */
#include "instance/Infix.h"

#include <array>
#include <string_view>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/Traversal.h"

namespace qv {
namespace {

/// What stands before, between and after the operands, and what is reported when one is missing.
struct Notation {
  NodeCode code;
  std::string_view open;
  std::string_view separator;
  std::string_view close;
  std::string_view complaint;
};

// An operator without a row here, such as allDiff, cannot be written. Each infix operator brings
// its own brackets, so the walk works out no precedence: a minus over a plus gives ((x_0 + x_1) -
// x_2).
constexpr auto kNotations = std::to_array<Notation>({
    {NodeCode::plus, "(", " + ", ")", "Problem writing plus operater"},
    {NodeCode::sum, "(", " + ", ")", "Problem writing sum operater"},
    {NodeCode::minus, "(", " - ", ")", "Problem writing minus operater"},
    {NodeCode::negate, "-", "", "", "-- Problem writing negate operater"},
    {NodeCode::times, "(", "*", ")", "Problem writing times operater"},
    {NodeCode::divide, "(", " / ", ")", "Problem writing divide operater"},
    {NodeCode::power, "(", " ^ ", ")", "Problem writing power operater"},
    {NodeCode::product, "(", " * ", ")", "Problem writing product operater"},
    {NodeCode::abs, "abs( ", "", ")", "Problem writing abs operater"},
    {NodeCode::square, "(", "", ")^2", "Problem writing square operater "},
    {NodeCode::sqrt, "sqrt( ", "", ")", "Problem writing sqrt operater"},
    {NodeCode::ln, "ln( ", "", ")", "Problem writing ln operater"},
    {NodeCode::exp, "exp( ", "", ")", "Problem writing exp operater"},
    {NodeCode::sin, "sin( ", "", ")", "Problem writing sin operater"},
    {NodeCode::cos, "cos( ", "", ")", "Problem writing cos operater "},
    {NodeCode::min, "min(", " , ", ")", "Problem writing min operater"},
    {NodeCode::max, "max(", " , ", ")", "Problem writing max operater"},
    {NodeCode::erf, "erf( ", "", ")", "Problem writing erf operater"},
    {NodeCode::conditional, "if(", ",", ")", "Problem writing if operater "},
});

const Notation& notationOf(const QVnLNode& node) {
  for (const Notation& notation : kNotations) {
    if (notation.code == node.nodeCode) return notation;
  }
  throw ErrorClass("operator " + node.getTokenName() + " not supported");
}

ErrorClass malformed(std::string_view complaint) {
  return ErrorClass("There is an error in the QVExpression Tree -- " + std::string(complaint));
}

/// A variable may have children, but no notation shows them.
bool isLeaf(const QVnLNode& node) { return asVariable(node) || node.arity() == 0; }

// A leaf is held to no operands, so a variable that does have children is refused here rather than
// written without them.
void checkOperands(const QVnLNode& node) {
  const int count = sizeOf(node.children);
  const int arity = isLeaf(node) ? 0 : node.arity();
  // Tested ahead of the general cases, so that an if with too many operands and one with too few
  // get the same message.
  if (node.nodeCode == NodeCode::conditional && count != arity) {
    throw ErrorClass("The if node must have three children");
  }
  if (arity != kAnyArity && count > arity) throw malformed("stack size should be 1 at end");
  bool missing = count < arity;
  // A null child counts as missing even where the number of children is right.
  for (const NodePtr& child : node.children) missing |= !child;
  if (missing) throw malformed(notationOf(node).complaint);
}

void appendVariable(std::string& text, const QVnLNodeVariable& variable) {
  // A coefficient of 1 is left out: variable 2 is written x_2 with coefficient 1 and (3*x_2) with
  // coefficient 3.
  const bool scaled = variable.coef < 1 || variable.coef > 1;
  if (scaled) text += "(" + qv_dtoa_format(variable.coef) + "*";
  text += "x_";
  appendNumber(text, variable.idx);
  if (scaled) text += ")";
}

void appendLeaf(std::string& text, const QVnLNode& leaf) {
  if (const QVnLNodeVariable* variable = asVariable(leaf)) {
    appendVariable(text, *variable);
  } else if (const QVnLNodeNumber* number = asNumber(leaf)) {
    appendNumber(text, number->value);
  } else {
    text += leaf.getTokenName();
  }
}

}  // namespace

void appendInfix(std::string& text, const QVnLNode& root) {
  traverse(root, [&](const QVnLNode& node, unsigned done) -> const QVnLNode* {
    if (done == 0) checkOperands(node);
    if (isLeaf(node)) {
      appendLeaf(text, node);
      return nullptr;
    }
    const Notation& notation = notationOf(node);
    // `done` counts the children already written, and `next` is null after the last. For a minus
    // of x_0 and x_1, visit 0 adds "(", visit 1 adds " - " and visit 2 adds ")".
    const QVnLNode* next = node.childOrEnd(done);
    if (done == 0) text += notation.open;
    if (done > 0 && next) text += notation.separator;
    if (!next) text += notation.close;
    return next;
  });
}

}  // namespace qv
