#include "instance/HessianPushes.h"

#include <algorithm>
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

}  // namespace

HessianPushes::HessianPushes(int rowCount, int variableCount, std::vector<int> parents,
                             std::vector<int> partners, std::vector<SumLeaf> leaves) {
  const int sumCount = sizeOf(parents);

  // The children, as places among the factors of `fill` and as nodes.
  std::vector<int> childStarts(sumCount + 1);
  for (int s = rowCount; s < sumCount; ++s) ++childStarts[parents[s] + 1];
  for (const SumLeaf& leaf : leaves) ++childStarts[leaf.sum + 1];
  for (int s = 0; s < sumCount; ++s) childStarts[s + 1] += childStarts[s];
  childFactors_.resize(childStarts.back());
  std::vector<int> childNodes(childStarts.back());
  std::vector<int> next(childStarts.begin(), childStarts.end() - 1);
  for (int s = rowCount; s < sumCount; ++s) {
    const int k = next[parents[s]]++;
    childFactors_[k] = s;
    childNodes[k] = s;
  }
  for (int l = 0; l < sizeOf(leaves); ++l) {
    const int k = next[leaves[l].sum]++;
    childFactors_[k] = sumCount + l;
    childNodes[k] = sumCount + leaves[l].variable;
  }

  const auto isSource = [&](int s) { return partners[s] != kNone && partners[s] >= s; };
  int sourceCount = 0;
  for (int s = rowCount; s < sumCount; ++s) sourceCount += isSource(s) ? 1 : 0;
  sources_.reserve(sourceCount);
  Entries entries(sumCount + variableCount);
  for (int s = rowCount; s < sumCount; ++s) {
    if (isSource(s)) {
      entries.connect(s, partners[s], ~sizeOf(sources_));
      sources_.push_back({0, s, parents[s]});
    }
  }
  // What the pushes need of the sums is in place now; the rest takes far more room.
  std::vector<int>().swap(next);
  std::vector<int>().swap(parents);
  std::vector<int>().swap(partners);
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
    entries.connect(a, b, sizeOf(receivers_));
    receivers_.push_back(twice ? kTwice : 0);
  };

  std::vector<int> slotOfNode(sumCount + variableCount, kNone);
  std::vector<int> others;
  steps_.reserve(sumCount - rowCount);  // growing it would hold it twice at its largest
  int slots = 0;
  for (int s = rowCount; s < sumCount; ++s) {
    const std::vector<Entries::Pending> owned = entries.take(s);
    if (owned.empty()) continue;
    Step step{childStarts[s], childStarts[s + 1], slots, slots, false};
    for (const Entries::Pending& entry : owned) {
      if (entry.other == s && !step.diagonal) {
        step.diagonal = true;
        slotOfNode[s] = step.endSlot++;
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
    slotOfNode[s] = kNone;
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
    const std::vector<Entries::Pending> owned = entries.take(sumCount + i);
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
  for (int& column : columns) column -= sumCount;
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
  for (const Source& source : sources_) {
    receive(source.slot, weigh(adjoints[source.parent], curvatures[source.sum]));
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
}

}  // namespace qv
