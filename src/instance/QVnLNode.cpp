/*
 * Creates nodes by kind, links flat lists of them into trees, flattens trees back into lists and
 * frees them. Both list builders end in `link`, which keeps its stack inside the list it was
 * given. `share` and `NodeRelease` together count the owners of a node through `extraLinks_`, so a
 * subtree may hang in several trees and dies with its last link. The count is a plain integer, so
 * threads must not make or drop links to one node at the same time.
 */
#include "instance/QVnLNode.h"

#include <algorithm>
#include <cstddef>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/Traversal.h"

namespace qv {
namespace {

template <NodeCode code>
NodePtr construct() {
  if constexpr (code == NodeCode::number) {
    return std::make_unique<QVnLNodeNumber>();
  } else if constexpr (code == NodeCode::variable) {
    return std::make_unique<QVnLNodeVariable>();
  } else {
    return std::make_unique<PlainNode<code>>();
  }
}

template <std::size_t... position>
constexpr auto constructorsOf(std::index_sequence<position...> /*kinds*/) {
  return std::array{&construct<kNodeKinds[position].code>...};
}

/// Parallel to kNodeKinds.
constexpr auto kConstructors = constructorsOf(std::make_index_sequence<kNodeKinds.size()>());

/// Links nodes that come after their children, which come in order or in reverse order.
NodePtr link(std::vector<NodePtr> nodes, bool childrenReversed) {
  if (nodes.empty()) return nullptr;
  const auto malformed = [] { return ErrorClass("the list of nodes does not make one tree"); };

  // The finished subtrees are stacked at the front of the list itself.
  auto top = nodes.begin();
  for (NodePtr& entry : nodes) {
    // Taking the node out first matters for a leaf: its target `*first` can be this very entry.
    // Each node raises `top` by at most one, so the stack never overtakes the loop.
    NodePtr node = std::move(entry);
    if (!node || top - nodes.begin() < std::ssize(node->children)) throw malformed();
    // For the list 2, x, plus the leaves raise `top` to 2; plus has two entries, so `first` is 0,
    // both leaves move into it and `top` becomes 1.
    const auto first = top - std::ssize(node->children);
    // A reversed prefix list stacks the last operand first: minus a b arrives as b a minus.
    if (childrenReversed) std::reverse(first, top);
    std::move(first, top, node->children.begin());
    *first = std::move(node);
    top = first + 1;
  }
  // Two leaves with no operator leave `top` at 2, for instance.
  if (top != nodes.begin() + 1) throw malformed();
  return std::move(nodes.front());
}

}  // namespace

void NodeRelease::operator()(QVnLNode* node) const noexcept {
  // While a child is being destroyed, its entry holds the way back to the grandparent.
  QVnLNode* parent = nullptr;
  for (;;) {
    // A node with other owners just loses one link, and its children stay untouched.
    if (node && node->extraLinks_ > 0) {
      --node->extraLinks_;
    } else if (node && !node->children.empty()) {
      QVnLNode* child = node->children.back().release();
      // The entry is null after the release, so this reset stores the pointer without calling the
      // deleter again.
      node->children.back().reset(parent);
      parent = std::exchange(node, child);
      continue;
    } else {
      // The children are all popped by now, so the destructor has no subtree to descend into.
      delete node;
    }
    if (!parent) return;
    node = parent;
    // Releasing the entry recovers the grandparent before the pop; otherwise the pop would free
    // it.
    parent = node->children.back().release();
    node->children.pop_back();
  }
}

// A negative arity gives an empty list instead of being converted to a huge size.
QVnLNode::QVnLNode(NodeCode code) : children(std::max(kindOf(code).arity, 0)), nodeCode(code) {}

QVnLNodeNumber::Labels& QVnLNodeNumber::labels() {
  if (!labels_) labels_ = std::make_unique<Labels>();
  return *labels_;
}

void QVnLNodeNumber::setType(std::string_view text) {
  // Comparing first avoids allocating labels for a number that keeps the default.
  if (text != type()) labels().type = text;
}

void QVnLNodeNumber::setId(std::string_view text) {
  if (text != id()) labels().id = text;
}

// The subtraction gives the index of the kind, so `kindOf` has to return a reference into
// `kNodeKinds`, not to a copy.
NodePtr makeNode(NodeCode code) { return kConstructors[&kindOf(code) - kNodeKinds.data()](); }

NodePtr makeNumber(double value) {
  auto number = std::make_unique<QVnLNodeNumber>();
  number->value = value;
  return number;
}

NodePtr makeVariable(int idx, double coef) {
  auto variable = std::make_unique<QVnLNodeVariable>();
  variable->idx = idx;
  variable->coef = coef;
  return variable;
}

NodePtr QVnLNode::share(const NodePtr& link) {
  // Counts owners beyond the first: with three links it is 2, and the third release deletes the
  // node.
  if (link) ++link->extraLinks_;
  return NodePtr(link.get());
}

NodePtr QVnLNode::cloneQVnLNode() const { return makeNode(nodeCode); }

void QVnLNode::failForMissingChild() const {
  throw ErrorClass("the " + std::string(kindOf(nodeCode).tokenName) + " node lacks an operand");
}

bool QVnLNode::IsEqual(const QVnLNode& other) const {
  std::vector<std::pair<const QVnLNode*, const QVnLNode*>> pending = {{this, &other}};
  while (!pending.empty()) {
    const auto [first, second] = pending.back();
    pending.pop_back();
    // Skips subtrees that both trees share, and pairs of null entries.
    if (first == second) continue;
    if (!first || !second || first->nodeCode != second->nodeCode ||
        first->numberOfChildren() != second->numberOfChildren()) {
      return false;
    }
    for (unsigned k = 0; k < first->numberOfChildren(); ++k) {
      pending.emplace_back(first->children[k].get(), second->children[k].get());
    }
  }
  return true;
}

void QVnLNode::getVariableIndexMap(std::map<int, int>& map) const {
  // The size is taken before the insertion, so 5, 2, 5 on an empty map gives 5 the number 0 and 2
  // the number 1.
  forEachVariable(
      *this, [&](const QVnLNodeVariable& variable) { map.try_emplace(variable.idx, sizeOf(map)); });
}

NodePtr QVnLNode::createExpressionTreeFromPrefix(std::vector<NodePtr> nodes) {
  std::reverse(nodes.begin(), nodes.end());
  return link(std::move(nodes), true);
}

NodePtr QVnLNode::createExpressionTreeFromPostfix(std::vector<NodePtr> nodes) {
  return link(std::move(nodes), false);
}

// The pointers are borrowed; the tree still owns the nodes.
std::vector<QVnLNode*> QVnLNode::getPrefixFromExpressionTree() {
  std::vector<QVnLNode*> nodes;
  preOrderQVnLNodeTraversal(nodes);
  return nodes;
}

std::vector<QVnLNode*> QVnLNode::getPostfixFromExpressionTree() {
  std::vector<QVnLNode*> nodes;
  postOrderQVnLNodeTraversal(nodes);
  return nodes;
}

std::vector<QVnLNode*>& QVnLNode::preOrderQVnLNodeTraversal(std::vector<QVnLNode*>& nodes) {
  forEachInPreOrder(*this, [&](QVnLNode& node) { nodes.push_back(&node); });
  return nodes;
}

std::vector<QVnLNode*>& QVnLNode::postOrderQVnLNodeTraversal(std::vector<QVnLNode*>& nodes) {
  forEachInPostOrder(*this, [&](QVnLNode& node) { nodes.push_back(&node); });
  return nodes;
}

}  // namespace qv
