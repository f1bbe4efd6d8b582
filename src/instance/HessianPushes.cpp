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
                              std::span<const std::int64_t> sizes) {
  const int sumCount = sizeOf(parents);
  // The child sums of each sum, larger ones first.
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

  // The size of each subtree, counting sums and leaves, and its number of sums.
  std::vector<std::int64_t> sizes(sumCount);
  std::vector<int> sumsBelow(sumCount, 1);
  for (int s = 0; s < sumCount; ++s) sizes[s] = 1 + childStarts[s + 1] - childStarts[s];
  for (int s = sumCount - 1; s >= rowCount; --s) {
    sizes[parents[s]] += sizes[s];
    sumsBelow[parents[s]] += sumsBelow[s];
  }

  // The nodes: the sums in the order of their pushes, then the twins (below), then the variables.
  // In that order a subtree's sums are the nodes from its top on.
  std::vector<int> nodeOfSum(sumCount, kNone);
  {
    const std::vector<int> order = pushingOrder(rowCount, parents, sizes);
    for (int k = 0; k < sizeOf(order); ++k) nodeOfSum[order[k]] = k;
  }
  const int sumNodes = sumCount - rowCount;
  std::vector<int> sumOfNode(sumNodes);
  for (int s = rowCount; s < sumCount; ++s) sumOfNode[nodeOfSum[s]] = s;

  // A sum with many children would push its diagonal entry h to every pair of them. Where that
  // costs more than its subtree, it pushes h / 2 as an entry with its twin instead: a copy of its
  // subtree, which shares its factors and comes after all sums, so that the entry reaches the
  // variables first and the twin then carries it down once more. A subtree can only get a
  // diagonal entry from a function of its top, or from a parent that pushes its own in pairs.
  std::vector<char> mayBeSquared(sumCount);
  for (const SumPair& pair : pairs) mayBeSquared[pair.first] |= pair.first == pair.second ? 1 : 0;
  // The twin carries each variable of the subtree through it, where pairs reach them directly.
  const auto pairsOf = [](std::int64_t width) { return width * (width + 1) / 2; };
  std::vector<int> stamps(variableCount, kNone);
  const auto distinctVariables = [&](int top) {
    std::int64_t count = 0;
    for (int node = nodeOfSum[top]; node < nodeOfSum[top] + sumsBelow[top]; ++node) {
      const int sum = sumOfNode[node];
      for (int k = childStarts[sum]; k < childStarts[sum + 1]; ++k) {
        if (childFactors_[k] < sumCount) continue;
        const int variable = leaves[childFactors_[k] - sumCount].variable;
        count += std::exchange(stamps[variable], top) == top ? 0 : 1;
      }
    }
    return count;
  };
  std::vector<int> twinOf(sumCount, kNone);
  std::vector<int> twinTops;  // for each twin node, the sum whose twin it belongs to
  const int firstTwin = sumNodes;
  for (int s = rowCount; s < sumCount; ++s) {
    if (parents[s] >= rowCount && mayBeSquared[parents[s]] != 0 && twinOf[parents[s]] == kNone) {
      mayBeSquared[s] = 1;
    }
    const std::int64_t pairCost = pairsOf(childStarts[s + 1] - childStarts[s]);
    if (mayBeSquared[s] != 0 && pairCost > 4 * sizes[s] &&
        2 * distinctVariables(s) * sizes[s] < pairCost) {
      twinOf[s] = firstTwin + sizeOf(twinTops);
      requireIndexable(static_cast<std::size_t>(twinOf[s]) + sumsBelow[s] + variableCount);
      twinTops.resize(twinTops.size() + sumsBelow[s], s);
    }
  }
  std::vector<char>().swap(mayBeSquared);
  std::vector<int>().swap(stamps);
  std::vector<std::int64_t>().swap(sizes);
  std::vector<int>().swap(sumsBelow);
  const int firstVariable = firstTwin + sizeOf(twinTops);
  if (twinTops.empty()) {  // as in most problems: what maps sums to twins is not needed
    std::vector<int>().swap(twinOf);
  }

  // A node's children as nodes sit where its children as factors do.
  std::vector<int> childNodes(childStarts.back());
  for (std::size_t k = 0; k < childNodes.size(); ++k) {
    const int factor = childFactors_[k];
    childNodes[k] =
        factor < sumCount ? nodeOfSum[factor] : firstVariable + leaves[factor - sumCount].variable;
  }

  sources_.reserve(pairs.size());
  Entries entries(firstVariable + variableCount);
  for (const SumPair& pair : pairs) {
    assert(pair.first >= rowCount && pair.first <= pair.second);
    assert(parents[pair.first] == parents[pair.second]);
    entries.connect(nodeOfSum[pair.first], nodeOfSum[pair.second], ~sizeOf(sources_));
    sources_.push_back({0, parents[pair.first]});
  }
  // What the pushes need of the sums is in place now; the rest takes far more room.
  if (twinOf.empty()) std::vector<int>().swap(nodeOfSum);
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
    assert(!twice || a >= firstVariable);  // only a variable can be a child and an entry
    entries.connect(a, b, sizeOf(receivers_));
    receivers_.push_back(twice ? kTwice : 0);
  };

  std::vector<int> slotOfNode(firstVariable + variableCount, kNone);
  std::vector<int> others;
  std::vector<int> twinChildren;
  steps_.reserve(sumNodes);  // growing it would hold it twice at its largest
  int slots = 0;
  for (int node = 0; node < firstVariable; ++node) {
    const std::vector<Entries::Pending> owned = entries.take(node);
    if (owned.empty()) continue;
    // A twin node stands for the sum at the same place in its top's subtree, and its children
    // for the twins of that sum's children.
    const int top = node < firstTwin ? kNone : twinTops[node - firstTwin];
    const int s = top == kNone ? sumOfNode[node] : sumOfNode[nodeOfSum[top] + node - twinOf[top]];
    Step step{childStarts[s], childStarts[s + 1], slots, slots, false, false};
    for (const Entries::Pending& entry : owned) {
      if (entry.other == node && !step.diagonal) {
        step.diagonal = true;
        step.twinned = !twinOf.empty() && twinOf[s] != kNone;
        slotOfNode[node] = step.endSlot++;
      }
    }
    assert(top == kNone || !step.diagonal);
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

    std::span<const int> children(childNodes.data() + step.firstChild,
                                  childNodes.data() + step.endChild);
    if (top != kNone) {
      twinChildren.assign(children.begin(), children.end());
      for (int& child : twinChildren) {
        if (child < firstTwin) child += twinOf[top] - nodeOfSum[top];
      }
      children = twinChildren;
    }
    // Checked before any is made, as a dense Hessian beyond bounds would exhaust memory first.
    const std::size_t width = children.size();
    const std::size_t diagonalWidth = step.twinned ? width : width * (width + 1) / 2;
    requireIndexable(receivers_.size() + (step.diagonal ? diagonalWidth : 0) +
                     others.size() * width);
    if (step.twinned) {
      for (const int child : children) push(child, twinOf[s], false);
    } else if (step.diagonal) {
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
    const std::vector<Entries::Pending> owned = entries.take(firstVariable + i);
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
  for (int& column : columns) column -= firstVariable;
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
    if (step.twinned) {
      const double half = work_[slot++] / 2;
      for (const int child : children) receive(*receiver++, weigh(half, factors[child]));
    } else if (step.diagonal) {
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
