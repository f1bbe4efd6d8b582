#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Numbers.h"
#include "instance/NodeChildren.h"
#include "instance/NodeKind.h"

namespace qv {

class XmlWriter;

/// A node of a nonlinear expression. Trees may be of any depth: no operation here recurses, and
/// code that walks them should use instance/Traversal.h for the same reason. An operation that
/// needs a child that is not there throws ErrorClass.
class QVnLNode {
 public:
  QVnLNode(const QVnLNode&) = delete;
  QVnLNode& operator=(const QVnLNode&) = delete;
  virtual ~QVnLNode() = default;

  /// The result of the last calculateFunction that reached the node.
  double computedValue = QVNaN();

  /// The operands. A new node has as many empty entries as its arity; a builder appends those of
  /// the kinds that take any number. The children of a variable play no part in its value.
  [[no_unique_address]] NodeChildren children;  // The next fields fit into its padding.

  const NodeCode nodeCode;

  int arity() const { return kindOf(nodeCode).arity; }
  unsigned numberOfChildren() const { return children.size(); }

  QVnLNode& child(unsigned position) const {
    if (position >= children.size() || !children[position]) failForMissingChild();
    return *children[position];
  }

  /// As `child`, but null past the last one.
  QVnLNode* childOrEnd(unsigned position) const {
    return position < children.size() ? &child(position) : nullptr;
  }

  /// Another owning link to the node that `link` holds. It lets a derived tree contain a subtree of
  /// the document without copying or changing it.
  static NodePtr share(const NodePtr& link);

  /// A new node of this kind; nothing else is copied.
  NodePtr cloneQVnLNode() const;

  /// Compares kinds and shapes only: not the values of numbers, nor what variables name.
  bool IsEqual(const QVnLNode& other) const;

  /// The value at x, which holds all variables. Domain errors give NaN or an infinity.
  double calculateFunction(std::span<const double> x);

  /// Enters each variable that the map lacks, numbering them in order of first appearance.
  void getVariableIndexMap(std::map<int, int>& map) const;

  std::string getTokenName() const;
  std::string getTokenNumber() const;

  /// The QViL element of the subtree, as a text or appended to a document.
  std::string getNonlinearExpressionInXML() const;
  void writeNonlinearExpression(XmlWriter& xml) const;

  /// Link a list of nodes, each with as many entries in `children` as it takes subtrees, and return
  /// the root: null for an empty list. Throw ErrorClass unless the list makes exactly one tree.
  static NodePtr createExpressionTreeFromPrefix(std::vector<NodePtr> nodes);
  static NodePtr createExpressionTreeFromPostfix(std::vector<NodePtr> nodes);

  std::vector<QVnLNode*> getPrefixFromExpressionTree();
  std::vector<QVnLNode*> getPostfixFromExpressionTree();

  /// Append the subtree to `nodes` and return that list.
  std::vector<QVnLNode*>& preOrderQVnLNodeTraversal(std::vector<QVnLNode*>& nodes);
  std::vector<QVnLNode*>& postOrderQVnLNodeTraversal(std::vector<QVnLNode*>& nodes);

 protected:
  explicit QVnLNode(NodeCode code);

 private:
  friend NodeRelease;

  [[noreturn]] void failForMissingChild() const;

  unsigned extraLinks_ = 0;
};

class QVnLNodeNumber final : public QVnLNode {
 public:
  double value = 0;

  QVnLNodeNumber() : QVnLNode(NodeCode::number) {}

  /// "real" and empty, unless they are set.
  std::string_view type() const { return labels_ ? labels_->type : kReal; }
  std::string_view id() const { return labels_ ? labels_->id : std::string_view(); }
  void setType(std::string_view text);
  void setId(std::string_view text);

 private:
  static constexpr std::string_view kReal = "real";

  /// Held apart because few numbers have any.
  struct Labels {
    std::string type{kReal};
    std::string id;
  };

  Labels& labels();

  std::unique_ptr<Labels> labels_;
};

/// coef * x[idx]
struct QVnLNodeVariable final : QVnLNode {
  double coef = 1;
  int idx = -1;

  QVnLNodeVariable() : QVnLNode(NodeCode::variable) {}
};

/// The kinds that have no data of their own.
template <NodeCode code>
struct PlainNode final : QVnLNode {
  static_assert(code != NodeCode::number && code != NodeCode::variable);

  PlainNode() : QVnLNode(code) {}
};

using QVnLNodePlus = PlainNode<NodeCode::plus>;
using QVnLNodeSum = PlainNode<NodeCode::sum>;
using QVnLNodeMinus = PlainNode<NodeCode::minus>;
using QVnLNodeNegate = PlainNode<NodeCode::negate>;
using QVnLNodeTimes = PlainNode<NodeCode::times>;
using QVnLNodeDivide = PlainNode<NodeCode::divide>;
using QVnLNodePower = PlainNode<NodeCode::power>;
using QVnLNodeProduct = PlainNode<NodeCode::product>;
using QVnLNodeAbs = PlainNode<NodeCode::abs>;
using QVnLNodeSquare = PlainNode<NodeCode::square>;
using QVnLNodeSqrt = PlainNode<NodeCode::sqrt>;
using QVnLNodeLn = PlainNode<NodeCode::ln>;
using QVnLNodeExp = PlainNode<NodeCode::exp>;
using QVnLNodeSin = PlainNode<NodeCode::sin>;
using QVnLNodeCos = PlainNode<NodeCode::cos>;
using QVnLNodeMin = PlainNode<NodeCode::min>;
using QVnLNodeMax = PlainNode<NodeCode::max>;
using QVnLNodeErf = PlainNode<NodeCode::erf>;
using QVnLNodePI = PlainNode<NodeCode::pi>;
using QVnLNodeE = PlainNode<NodeCode::e>;
using QVnLNodeIf = PlainNode<NodeCode::conditional>;
using QVnLNodeAllDiff = PlainNode<NodeCode::allDiff>;

/// The node as a number or a variable; null when it is of another kind.
inline const QVnLNodeNumber* asNumber(const QVnLNode& node) {
  return node.nodeCode == NodeCode::number ? static_cast<const QVnLNodeNumber*>(&node) : nullptr;
}

inline const QVnLNodeVariable* asVariable(const QVnLNode& node) {
  return node.nodeCode == NodeCode::variable ? static_cast<const QVnLNodeVariable*>(&node)
                                             : nullptr;
}

NodePtr makeNumber(double value);
NodePtr makeVariable(int idx, double coef = 1);

/// A node of the class that belongs to the code, as its constructor leaves it.
NodePtr makeNode(NodeCode code);

/// A node over the given children: `makeNode(NodeCode::times, makeNumber(2), makeVariable(0))`.
template <class... Rest>
NodePtr makeNode(NodeCode code, NodePtr first, Rest... rest) {
  NodePtr node = makeNode(code);
  node->children.resize(1 + sizeof...(rest));
  NodePtr* entry = node->children.begin();
  *entry = std::move(first);
  ((*++entry = std::move(rest)), ...);
  return node;
}

}  // namespace qv
