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
class Entries {
 public:
  struct Pending {
    int other;
    int id;
  };

  explicit Entries(int nodeCount) : owned_(nodeCount) {}

  /// Returns the number by which `settle` later gives the entry its slot.
  int connect(int a, int b) {
    if (a > b) std::swap(a, b);
    const int id = sizeOf(slots_);
    requireIndexable(slots_.size() + 1);
    owned_[a].push_back({b, id});
    slots_.push_back(0);
    return id;
  }

  /// Hands over the entries of a node, which gets no more of them.
  std::vector<Pending> take(int node) { return std::exchange(owned_[node], {}); }

  void settle(int id, int slot) { slots_[id] = slot; }
  int slotOf(int id) const { return slots_[id]; }

 private:
  std::vector<std::vector<Pending>> owned_;
  std::vector<int> slots_;
};

}  // namespace

HessianPushes::HessianPushes(int rowCount, int variableCount, std::span<const int> parents,
                             std::span<const int> partners, std::span<const SumLeaf> leaves)
    : rowCount_(rowCount), sumCount_(sizeOf(parents)) {
  // The children, as places in factors_ and as nodes.
  std::vector<int> childNodes;
  childStarts_.assign(sumCount_ + 1, 0);
  for (int s = rowCount_; s < sumCount_; ++s) ++childStarts_[parents[s] + 1];
  for (const SumLeaf& leaf : leaves) ++childStarts_[leaf.sum + 1];
  for (int s = 0; s < sumCount_; ++s) childStarts_[s + 1] += childStarts_[s];
  childFactors_.resize(childStarts_.back());
  childNodes.resize(childStarts_.back());
  std::vector<int> next(childStarts_.begin(), childStarts_.end() - 1);
  for (int s = rowCount_; s < sumCount_; ++s) {
    const int k = next[parents[s]]++;
    childFactors_[k] = s;
    childNodes[k] = s;
  }
  factors_.resize(sumCount_ + leaves.size());
  for (int l = 0; l < sizeOf(leaves); ++l) {
    const int k = next[leaves[l].sum]++;
    childFactors_[k] = sumCount_ + l;
    childNodes[k] = sumCount_ + leaves[l].variable;
    factors_[sumCount_ + l] = leaves[l].coefficient;
  }

  Entries entries(sumCount_ + variableCount);
  std::vector<int> pushed;  // as `receivers_`, with numbers of entries in place of slots
  for (int s = rowCount_; s < sumCount_; ++s) {
    const int partner = partners[s];
    if (partner != kNone && partner >= s) sources_.push_back({entries.connect(s, partner), s});
  }

  std::vector<int> slotOfNode(sumCount_ + variableCount, kNone);
  std::vector<int> others;
  slotStarts_.assign(sumCount_ + 1, 0);
  hasDiagonal_.assign(sumCount_, false);
  for (int s = rowCount_; s < sumCount_; ++s) {
    const std::vector<Entries::Pending> owned = entries.take(s);
    int slot = slotStarts_[s];
    for (const Entries::Pending& entry : owned) {
      if (entry.other == s && !hasDiagonal_[s]) {
        hasDiagonal_[s] = true;
        slotOfNode[s] = slot++;
      }
    }
    others.clear();
    for (const Entries::Pending& entry : owned) {
      if (slotOfNode[entry.other] == kNone) {
        slotOfNode[entry.other] = slot++;
        others.push_back(entry.other);
      }
      entries.settle(entry.id, slotOfNode[entry.other]);
    }
    slotStarts_[s + 1] = slot;
    requireIndexable(static_cast<std::size_t>(slot) + 1);
    slotOfNode[s] = kNone;
    for (const int other : others) slotOfNode[other] = kNone;

    const std::span<const int> children(childNodes.data() + childStarts_[s],
                                        childNodes.data() + childStarts_[s + 1]);
    if (hasDiagonal_[s]) {
      for (auto i = children.begin(); i != children.end(); ++i) {
        for (auto j = i; j != children.end(); ++j) pushed.push_back(entries.connect(*i, *j));
      }
    }
    for (const int other : others) {
      for (const int child : children) {
        const int id = entries.connect(child, other);
        pushed.push_back(child == other ? ~id : id);
      }
    }
  }
  work_.resize(slotStarts_.back());

  // What reaches the variables is the Hessian, row by row. Its entries are told from slots by
  // their complements, whose lowest bit tells that the entry receives twice.
  std::vector<int> rows;
  std::vector<int> columns;
  for (int i = 0; i < variableCount; ++i) {
    const std::vector<Entries::Pending> owned = entries.take(sumCount_ + i);
    const auto first = columns.size();
    for (const Entries::Pending& entry : owned) {
      if (std::exchange(slotOfNode[entry.other], 0) == kNone) columns.push_back(entry.other);
    }
    std::sort(columns.begin() + first, columns.end());
    requireIndexable(2 * columns.size());
    for (auto k = first; k < columns.size(); ++k)
      slotOfNode[columns[k]] = ~(2 * static_cast<int>(k));
    for (const Entries::Pending& entry : owned) entries.settle(entry.id, slotOfNode[entry.other]);
    for (auto k = first; k < columns.size(); ++k) slotOfNode[columns[k]] = kNone;
    rows.resize(columns.size(), i);
  }
  for (int& column : columns) column -= sumCount_;
  Array<double> values(rows.size());
  structure_ = {std::move(rows), std::move(columns), std::move(values)};

  receivers_ = std::move(pushed);
  for (int& id : receivers_) id = id < 0 ? entries.slotOf(~id) - 1 : entries.slotOf(id);
  for (Source& source : sources_) source.slot = entries.slotOf(source.slot);
}

SparseHessianMatrix HessianPushes::takeStructure() { return std::move(structure_); }

void HessianPushes::fill(std::span<const double> curvatures, std::span<const double> slopes,
                         std::span<double> values) {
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
  for (const Source& source : sources_) receive(source.slot, curvatures[source.sum]);
  std::copy_n(slopes.begin(), sumCount_, factors_.begin());

  const int* receiver = receivers_.data();
  for (int s = rowCount_; s < sumCount_; ++s) {
    const std::span<const int> children(childFactors_.data() + childStarts_[s],
                                        childFactors_.data() + childStarts_[s + 1]);
    const auto width = static_cast<std::ptrdiff_t>(children.size());
    int slot = slotStarts_[s];
    if (hasDiagonal_[s]) {
      const double entry = work_[slot++];
      if (entry == 0) {
        receiver += width * (width + 1) / 2;
      } else {
        for (auto i = children.begin(); i != children.end(); ++i) {
          const double left = weigh(entry, factors_[*i]);
          for (auto j = i; j != children.end(); ++j)
            receive(*receiver++, weigh(left, factors_[*j]));
        }
      }
    }
    for (; slot < slotStarts_[s + 1]; ++slot) {
      const double entry = work_[slot];
      if (entry == 0) {
        receiver += width;
        continue;
      }
      for (const int child : children) receive(*receiver++, weigh(entry, factors_[child]));
    }
  }
}

}  // namespace qv
