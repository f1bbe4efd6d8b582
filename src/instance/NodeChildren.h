#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

class QVnLNode;

/// Gives up one link to a node; the last one destroys it with its subtree. Neither recurses nor
/// allocates.
struct NodeRelease {
  NodeRelease() = default;

  /// Lets the result of std::make_unique become a NodePtr.
  template <class Node>
  NodeRelease(std::default_delete<Node> /*deleter*/) {}

  void operator()(QVnLNode* node) const noexcept;
};

/// An owning link to a node. A node has one, unless QVnLNode::share makes more.
using NodePtr = std::unique_ptr<QVnLNode, NodeRelease>;

/// The children of a node. Works like a std::vector, but holds up to two without an allocation,
/// which halves the memory of a typical tree.
class NodeChildren {
 public:
  explicit NodeChildren(std::size_t count) : few_() { resize(count); }
  NodeChildren(const NodeChildren&) = delete;
  NodeChildren& operator=(const NodeChildren&) = delete;
  ~NodeChildren() { spilled() ? std::destroy_at(&many_) : std::destroy_at(&few_); }

  std::size_t size() const { return spilled() ? many_->size() : fewCount_; }
  bool empty() const { return size() == 0; }
  NodePtr* begin() { return spilled() ? many_->data() : few_.data(); }
  const NodePtr* begin() const { return spilled() ? many_->data() : few_.data(); }
  NodePtr* end() { return begin() + size(); }
  const NodePtr* end() const { return begin() + size(); }
  NodePtr& operator[](std::size_t position) { return begin()[position]; }
  const NodePtr& operator[](std::size_t position) const { return begin()[position]; }
  NodePtr& back() { return end()[-1]; }

  /// New entries are empty.
  void resize(std::size_t count) {
    if (!spilled() && count > kFew) spill();
    if (spilled()) return many_->resize(count);
    for (std::size_t k = count; k < fewCount_; ++k) few_[k].reset();
    fewCount_ = count;
  }

  void push_back(NodePtr child) {
    resize(size() + 1);
    back() = std::move(child);
  }

  void pop_back() { resize(size() - 1); }
  void clear() { resize(0); }

 private:
  static constexpr std::uint8_t kFew = 2;
  static constexpr std::uint8_t kSpilled = 255;

  bool spilled() const { return fewCount_ == kSpilled; }

  void spill() {
    auto many = std::make_unique<std::vector<NodePtr>>(std::make_move_iterator(begin()),
                                                       std::make_move_iterator(end()));
    std::destroy_at(&few_);
    std::construct_at(&many_, std::move(many));
    fewCount_ = kSpilled;
  }

  union {
    std::array<NodePtr, kFew> few_;
    std::unique_ptr<std::vector<NodePtr>> many_;
  };
  std::uint8_t fewCount_ = 0;
};

}  // namespace qv
