#pragma once

#include <vector>

#include "instance/QVnLNode.h"

// Depth-first walks over expression trees. They keep their stack on the heap, so a tree may be as
// deep as memory allows. `Node` is QVnLNode or const QVnLNode.

namespace qv {

/// Calls `step(node, done)` on entering a node (done = 0) and again whenever a subtree of it is
/// finished (done = 1, 2, ...). The step returns the child to walk next, usually
/// `node.childOrEnd(done)`, or null to leave the node.
template <class Node, class Step>
void traverse(Node& root, Step step) {
  struct Visit {
    Node* node;
    unsigned done;
  };
  std::vector<Visit> ancestors;
  ancestors.reserve(32);
  Visit current{&root, 0};
  for (;;) {
    if (Node* next = step(*current.node, current.done)) {
      ancestors.push_back({current.node, current.done + 1});
      current = {next, 0};
    } else if (ancestors.empty()) {
      return;
    } else {
      current = ancestors.back();
      ancestors.pop_back();
    }
  }
}

/// Calls `visit(node)` for every node, before its children.
template <class Node, class Visit>
void forEachInPreOrder(Node& root, Visit visit) {
  traverse(root, [&](Node& node, unsigned done) {
    if (done == 0) visit(node);
    return node.childOrEnd(done);
  });
}

/// Calls `visit(node)` for every node, after its children.
template <class Node, class Visit>
void forEachInPostOrder(Node& root, Visit visit) {
  traverse(root, [&](Node& node, unsigned done) {
    Node* next = node.childOrEnd(done);
    if (!next) visit(node);
    return next;
  });
}

/// Calls `visit(variable)` for the variable nodes that the value can depend on, left to right:
/// those below another variable are passed over.
template <class Visit>
void forEachVariable(const QVnLNode& root, Visit visit) {
  traverse(root, [&](const QVnLNode& node, unsigned done) -> const QVnLNode* {
    const QVnLNodeVariable* variable = asVariable(node);
    if (!variable) return node.childOrEnd(done);
    visit(*variable);
    return nullptr;
  });
}

}  // namespace qv
