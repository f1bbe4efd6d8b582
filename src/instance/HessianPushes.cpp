#include "instance/HessianPushes.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"

namespace qv {
namespace {

void requireIndexable(std::size_t entries) {
  if (!std::in_range<int>(entries)) throw ErrorClass("the Hessian has too many entries");
}

/// Entries between nodes, which are the sums and then the variables, found before their slots
/// are. An entry belongs to the node of lower number, and is pushed on when that node's turn comes.
/// Each time it is found, it is for something that receives it: a source when the receiver is
/// complemented, else a place in the receivers.
class Entries {
 public:
  struct Pending {
    int other;
    int receiver;
  };

  explicit Entries(int nodeCount) : owned_(nodeCount) {}

  void connect(int a, int b, int receiver) {
    if (a > b) std::swap(a, b);
    owned_[a].push_back({b, receiver});
  }

  /// The entries of a node, in the order they were found. The node must get no more of them.
  std::vector<Pending> take(int node) { return std::exchange(owned_[node], {}); }

 private:
  std::vector<std::vector<Pending>> owned_;
};

/// The order in which the sums push their entries on: each after its parent, and of the subtrees
/// below a sum, the smaller ones whole before the larger. A subtree that is done has left entries
/// only with variables, so what waits at any time is the larger siblings along one path, and only
/// a path of halvings, of logarithmic length, has any. Parents before children in any other order
/// hold as correct, but a nest whose smaller side comes later keeps an entry between every pair of
/// levels until its last level is reached.
std::vector<int> pushingOrder(int rowCount, std::span<const int> parents,
                              std::span<const int> childStarts) {
  const int sumCount = sizeOf(parents);
  // Sizes, counting leaves, and the child sums of each sum, larger ones first.
  std::vector<std::int64_t> sizes(sumCount);
  for (int s = 0; s < sumCount; ++s) sizes[s] = 1 + childStarts[s + 1] - childStarts[s];
  for (int s = sumCount - 1; s >= rowCount; --s) sizes[parents[s]] += sizes[s];
  std::vector<int> starts(sumCount + 1);
  for (int s = rowCount; s < sumCount; ++s) ++starts[parents[s] + 1];
  for (int s = 0; s < sumCount; ++s) starts[s + 1] += starts[s];
  std::vector<int> children(sumCount - rowCount);
  std::vector<int> next(starts.begin(), starts.end() - 1);
  for (int s = rowCount; s < sumCount; ++s) children[next[parents[s]]++] = s;
  for (int s = 0; s < sumCount; ++s) {
    std::sort(children.begin() + starts[s], children.begin() + starts[s + 1],
              [&](int a, int b) { return sizes[a] > sizes[b] || (sizes[a] == sizes[b] && a < b); });
  }

  // Depth first, the smallest child on top.
  std::vector<int> order;
  order.reserve(sumCount - rowCount);
  std::vector<int> pending;
  for (int row = 0; row < rowCount; ++row) {
    pending.assign(children.begin() + starts[row], children.begin() + starts[row + 1]);
    while (!pending.empty()) {
      const int s = pending.back();
      pending.pop_back();
      order.push_back(s);
      pending.insert(pending.end(), children.begin() + starts[s], children.begin() + starts[s + 1]);
    }
  }
  return order;
}

}  // namespace

HessianPushes::HessianPushes(int rowCount, int variableCount, std::vector<int> parents,
                             std::vector<SumPair> pairs, std::vector<SumLeaf> leaves) {
  const int sumCount = sizeOf(parents);

  // The children, as places among the factors of `fill`.
  std::vector<int> childStarts(sumCount + 1);
  for (int s = rowCount; s < sumCount; ++s) ++childStarts[parents[s] + 1];
  for (const SumLeaf& leaf : leaves) ++childStarts[leaf.sum + 1];
  for (int s = 0; s < sumCount; ++s) childStarts[s + 1] += childStarts[s];
  childFactors_.resize(childStarts.back());
  std::vector<int> next(childStarts.begin(), childStarts.end() - 1);
  for (int s = rowCount; s < sumCount; ++s) childFactors_[next[parents[s]]++] = s;
  for (int l = 0; l < sizeOf(leaves); ++l) childFactors_[next[leaves[l].sum]++] = sumCount + l;
  std::vector<int>().swap(next);

  // The nodes: the sums in the order of their pushes, then the variables. A node's children as
  // nodes sit where its children as factors do.
  std::vector<int> nodeOfSum(sumCount, kNone);
  {
    const std::vector<int> order = pushingOrder(rowCount, parents, childStarts);
    for (int k = 0; k < sizeOf(order); ++k) nodeOfSum[order[k]] = k;
  }
  const int sumNodes = sumCount - rowCount;
  std::vector<int> childNodes(childStarts.back());
  std::vector<int> sumOfNode(sumNodes);
  for (int s = rowCount; s < sumCount; ++s) sumOfNode[nodeOfSum[s]] = s;
  for (std::size_t k = 0; k < childNodes.size(); ++k) {
    const int factor = childFactors_[k];
    childNodes[k] =
        factor < sumCount ? nodeOfSum[factor] : sumNodes + leaves[factor - sumCount].variable;
  }

  sources_.reserve(pairs.size());
  Entries entries(sumNodes + variableCount);
  for (const SumPair& pair : pairs) {
    assert(pair.first >= rowCount && pair.first <= pair.second);
    assert(parents[pair.first] == parents[pair.second]);
    entries.connect(nodeOfSum[pair.first], nodeOfSum[pair.second], ~sizeOf(sources_));
    sources_.push_back({0, parents[pair.first]});
  }
  // What the pushes need of the sums is in place now; the rest takes far more room.
  std::vector<int>().swap(nodeOfSum);
  std::vector<int>().swap(parents);
  std::vector<SumPair>().swap(pairs);
  std::vector<SumLeaf>().swap(leaves);
  // Until its slot is known, a receiver says whether it receives twice.
  constexpr int kTwice = 1;
  const auto settle = [&](int receiver, int slot) {
    if (receiver < 0) {
      sources_[~receiver].slot = slot;
    } else {
      receivers_[receiver] = receivers_[receiver] == kTwice ? slot - 1 : slot;
    }
  };
  const auto push = [&](int a, int b, bool twice) {
    assert(!twice || a >= sumNodes);  // only a variable can be both a child and an entry
    entries.connect(a, b, sizeOf(receivers_));
    receivers_.push_back(twice ? kTwice : 0);
  };

  std::vector<int> slotOfNode(sumNodes + variableCount, kNone);
  std::vector<int> others;
  steps_.reserve(sumNodes);  // growing it would hold it twice at its largest
  int slots = 0;
  for (int node = 0; node < sumNodes; ++node) {
    const std::vector<Entries::Pending> owned = entries.take(node);
    if (owned.empty()) continue;
    const int s = sumOfNode[node];
    Step step{childStarts[s], childStarts[s + 1], slots, slots, false};
    for (const Entries::Pending& entry : owned) {
      if (entry.other == node && !step.diagonal) {
        step.diagonal = true;
        slotOfNode[node] = step.endSlot++;
      }
    }
    others.clear();
    for (const Entries::Pending& entry : owned) {
      if (slotOfNode[entry.other] == kNone) {
        slotOfNode[entry.other] = step.endSlot++;
        others.push_back(entry.other);
      }
      settle(entry.receiver, slotOfNode[entry.other]);
    }
    requireIndexable(static_cast<std::size_t>(step.endSlot) + 1);
    slots = step.endSlot;
    slotOfNode[node] = kNone;
    for (const int other : others) slotOfNode[other] = kNone;
    steps_.push_back(step);

    const std::span<const int> children(childNodes.data() + step.firstChild,
                                        childNodes.data() + step.endChild);
    // Checked before any is made, as a dense Hessian beyond bounds would exhaust memory first.
    const std::size_t width = children.size();
    requireIndexable(receivers_.size() + (step.diagonal ? width * (width + 1) / 2 : 0) +
                     others.size() * width);
    if (step.diagonal) {
      for (auto i = children.begin(); i != children.end(); ++i) {
        for (auto j = i; j != children.end(); ++j) push(*i, *j, false);
      }
    }
    for (const int other : others) {
      for (const int child : children) push(child, other, child == other);
    }
  }
  work_.resize(slots);

  // What reaches the variables is the Hessian, row by row. Its entries are told from slots by
  // their complements, whose lowest bit tells that the entry receives twice.
  std::vector<int> rows;
  std::vector<int> columns;
  for (int i = 0; i < variableCount; ++i) {
    const std::vector<Entries::Pending> owned = entries.take(sumNodes + i);
    const auto first = columns.size();
    for (const Entries::Pending& entry : owned) {
      if (std::exchange(slotOfNode[entry.other], 0) == kNone) columns.push_back(entry.other);
    }
    if (!std::is_sorted(columns.begin() + first, columns.end())) {
      std::sort(columns.begin() + first, columns.end());
    }
    requireIndexable(2 * columns.size());
    for (auto k = first; k < columns.size(); ++k) {
      slotOfNode[columns[k]] = ~(2 * static_cast<int>(k));
    }
    for (const Entries::Pending& entry : owned) settle(entry.receiver, slotOfNode[entry.other]);
    for (auto k = first; k < columns.size(); ++k) slotOfNode[columns[k]] = kNone;
    rows.resize(columns.size(), i);
  }
  for (int& column : columns) column -= sumNodes;
  Array<double> values(rows.size());
  structure_ = {std::move(rows), std::move(columns), std::move(values)};
}

SparseHessianMatrix HessianPushes::takeStructure() { return std::move(structure_); }

void HessianPushes::fill(std::span<const double> adjoints, std::span<const double> curvatures,
                         std::span<const double> factors, std::span<double> values) {
  std::ranges::fill(work_, 0);
  std::ranges::fill(values, 0);
  const auto receive = [&](int receiver, double value) {
    if (receiver >= 0) {
      work_[receiver] += value;
    } else {
      const int entry = ~receiver;
      values[entry >> 1] += (entry & 1) == 0 ? value : 2 * value;
    }
  };
  for (std::size_t k = 0; k < sources_.size(); ++k) {
    receive(sources_[k].slot, weigh(adjoints[sources_[k].parent], curvatures[k]));
  }

  const int* receiver = receivers_.data();
  for (const Step& step : steps_) {
    const std::span<const int> children(childFactors_.data() + step.firstChild,
                                        childFactors_.data() + step.endChild);
    const std::ptrdiff_t width = step.endChild - step.firstChild;
    int slot = step.firstSlot;
    if (step.diagonal) {
      const double entry = work_[slot++];
      if (entry == 0) {
        receiver += width * (width + 1) / 2;
      } else {
        for (auto i = children.begin(); i != children.end(); ++i) {
          const double left = weigh(entry, factors[*i]);
          for (auto j = i; j != children.end(); ++j) receive(*receiver++, weigh(left, factors[*j]));
        }
      }
    }
    for (; slot < step.endSlot; ++slot) {
      const double entry = work_[slot];
      if (entry == 0) {
        receiver += width;
        continue;
      }
      for (const int child : children) receive(*receiver++, weigh(entry, factors[child]));
    }
  }
  assert(receiver == receivers_.data() + receivers_.size());
}

}  // namespace qv
