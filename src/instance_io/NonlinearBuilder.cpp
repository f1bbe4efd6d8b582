/*
 * Builds the expression trees of the nonlinear rows from the bottom up, as a parser reports their
 * parts. Finished trees wait on the stack subtrees_: numbers and variables are pushed, add
 * replaces the last few trees by their parent, and endNl takes the last one as the root. The calls
 * run from declare through beginNl, the nodes and endNl of each row to finish.
 */
#include "instance_io/NonlinearBuilder.h"

#include <algorithm>

#include "common/Model.h"

namespace qv {
namespace {

/// Whether the operations that a node performs depend on the point.
bool branches(NodeCode code) {
  return code == NodeCode::abs || code == NodeCode::conditional || code == NodeCode::allDiff ||
         code == NodeCode::max || code == NodeCode::min;
}

}  // namespace

void NonlinearBuilder::declare(int count) {
  if (count < 0) checks_.fail("number of nonlinear expressions cannot be negative");
  expressions_.numberOfNonlinearExpressions = count;
}

void NonlinearBuilder::beginNl() {
  // With a declared number of 2, a third term fails here; finish catches the opposite case.
  if (sizeOf(expressions_.nl) >= expressions_.numberOfNonlinearExpressions) {
    checks_.fail("actual number of nl terms greater than number attribute");
  }
  // The tree exists before its nodes because add may set mustRetape on it.
  expressions_.nl.emplace_back().expressionTree.emplace();
}

void NonlinearBuilder::setRow(int idx) { expressions_.nl.back().idx = checks_.rowIndex(idx); }

void NonlinearBuilder::endNl() {
  expressions_.nl.back().expressionTree->root = std::move(subtrees_.back());
  subtrees_.pop_back();
}

void NonlinearBuilder::finish() const {
  if (sizeOf(expressions_.nl) < expressions_.numberOfNonlinearExpressions) {
    checks_.fail("actual number of nl terms less than number attribute");
  }
}

void NonlinearBuilder::add(NodeCode code, int numberOfChildren) {
  NodePtr node = makeNode(code);
  moveLastSubtreesInto(*node, numberOfChildren);
  subtrees_.push_back(std::move(node));
  // One such node marks the whole tree, and later nodes do not clear the mark.
  if (branches(code)) expressions_.nl.back().expressionTree->mustRetape = true;
}

// Keeps the order of the children: from a, b, c and a count of 2, the parent gets b and c, and a
// stays on the stack.
void NonlinearBuilder::moveLastSubtreesInto(QVnLNode& parent, int count) {
  const auto first = subtrees_.end() - count;
  parent.children.resize(count);
  std::move(first, subtrees_.end(), parent.children.begin());
  subtrees_.erase(first, subtrees_.end());
}

void NonlinearBuilder::beginNumber() {
  subtrees_.push_back(makeNumber(0));
  numberValueSeen_ = numberTypeSeen_ = numberIdSeen_ = false;
}

void NonlinearBuilder::setNumberValue(double value) {
  checks_.once(numberValueSeen_, "too many number value attributes");
  currentNumber().value = value;
}

void NonlinearBuilder::setNumberType(const std::string& type) {
  checks_.once(numberTypeSeen_, "too many number type attributes");
  currentNumber().setType(type);
}

void NonlinearBuilder::setNumberId(const std::string& id) {
  checks_.once(numberIdSeen_, "too many number id attributes");
  currentNumber().setId(id);
}

void NonlinearBuilder::beginVariable() {
  subtrees_.push_back(makeNode(NodeCode::variable));
  variableIdxSeen_ = variableCoefSeen_ = false;
}

void NonlinearBuilder::setVariableIdx(int idx) {
  currentVariable().idx = checks_.variableIndex(idx);
  checks_.once(variableIdxSeen_, "too many variable idx attributes");
}

void NonlinearBuilder::setVariableCoef(double coef) {
  checks_.once(variableCoefSeen_, "too many variable coef attributes");
  currentVariable().coef = coef;
}

// Without a child the variable is the last tree on the stack, with one child the last but one.
void NonlinearBuilder::endVariable(int numberOfChildren) {
  // Unlike an operator, a variable is on the stack already, below its child.
  moveLastSubtreesInto(*subtrees_.rbegin()[numberOfChildren], numberOfChildren);
  // The index check lets no negative idx through, so a negative one here means that the attribute
  // was not given.
  if (currentVariable().idx < 0) checks_.fail("the variable attribute idx is required");
}

}  // namespace qv
