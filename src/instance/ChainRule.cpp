#include "instance/ChainRule.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"

namespace qv {
namespace {

/// A product in which 0 prevails over infinity and NaN: a term that does not count does no harm.
double weigh(double weight, double value) { return weight == 0 ? 0 : weight * value; }

/// A stable counting sort.
template <class Item>
std::vector<Item> sortedByVariable(const std::vector<Item>& items, int variableCount) {
  std::vector<int> next(variableCount + 1);
  for (const Item& item : items) ++next[item.variable + 1];
  std::partial_sum(next.begin(), next.end(), next.begin());
  std::vector<Item> sorted(items.size());
  for (const Item& item : items) sorted[next[item.variable]++] = item;
  return sorted;
}

void requireIndexable(std::size_t entries) {
  if (!std::in_range<int>(entries)) throw ErrorClass("the derivatives have too many entries");
}

}  // namespace

/// Takes the rows of a program apart into sums, leaves and functions.
class ChainRule::Splitter {
 public:
  explicit Splitter(const Program& program) : code_(program.instructions()) {
    for (const int result : program.results()) sums.push_back({.instruction = result});
    for (int row = 0; row < sizeOf(program.results()); ++row) {
      pending_.push_back({sums[row].instruction, row, 1});
      while (!pending_.empty()) {
        const Term term = pending_.back();
        pending_.pop_back();
        if (term.coefficient != 0) split(term);
      }
    }
  }

  std::vector<Sum> sums;
  std::vector<Leaf> leaves;
  std::vector<InstructionRange> functions;

 private:
  struct Term {
    int instruction;
    int sum;
    double coefficient;
  };

  void split(const Term& term) {
    const auto [op, index, constant] = code_[term.instruction];
    const int before = term.instruction - 1;
    switch (op) {
      case Op::number:
        break;
      case Op::variable:
        leaves.push_back({index, term.sum, term.coefficient * constant});
        break;
      case Op::plus:
      case Op::minus:
        pending_.push_back(
            {before, term.sum, op == Op::plus ? term.coefficient : -term.coefficient});
        pending_.push_back({index, term.sum, term.coefficient});
        break;
      case Op::shift:
        pending_.push_back({before, term.sum, term.coefficient});
        break;
      case Op::scale:
        pending_.push_back({before, term.sum, term.coefficient * constant});
        break;
      case Op::times:
        addOperand(term, index, sizeOf(sums) + 1, kNone);
        addOperand(term, before, sizeOf(sums) - 1, kNone);
        break;
      default:
        addFunction(term);
        break;
    }
  }

  /// The function is the longest run of unary instructions that begins with a nonlinear one. It
  /// ends at an infinite constant, as that of 0^u, which only `weigh` can make harmless.
  void addFunction(const Term& term) {
    const int last = term.instruction;
    int first = last;
    bool curved = code_[last].op != Op::abs;
    for (int i = last - 1; isUnary(code_[i].op) && std::isfinite(code_[i].constant); --i) {
      if (!isNonlinearUnary(code_[i].op)) continue;
      first = i;
      curved = curved || code_[i].op != Op::abs;
    }
    const bool plainSquare = first == last && code_[last].op == Op::square;
    addOperand(term, first - 1, curved ? sizeOf(sums) : kNone,
               plainSquare ? kNone : sizeOf(functions));
    if (!plainSquare) functions.push_back({first, last});
  }

  void addOperand(const Term& term, int instruction, int partner, int function) {
    pending_.push_back({instruction, sizeOf(sums), 1});
    sums.push_back({term.sum, partner, function, instruction, term.coefficient});
  }

  std::span<const Instruction> code_;
  std::vector<Term> pending_;
};

ChainRule::ChainRule(const Program& program, int variableCount)
    : variableCount_(variableCount), rowCount_(sizeOf(program.results())) {
  Splitter parts(program);
  sums_ = std::move(parts.sums);
  layOutGradients(sortedByVariable(parts.leaves, variableCount));
  if (parts.functions.empty()) return;

  arguments_ = results_ = Taylor(parts.functions.size(), 2);
  for (std::size_t i = 0; i < parts.functions.size(); ++i) arguments_.at(i, 1) = 1;
  tape_.emplace(program, std::move(parts.functions));
}

// The variable of a leaf has an entry in its sum and in all the sums above. With the leaves taken
// by ascending variable, every gradient comes out sorted, and the climb from a leaf can stop at the
// first sum whose latest entry is for that variable.
void ChainRule::layOutGradients(std::span<const Leaf> leaves) {
  const auto forEachEntry = [&](auto onEntry, auto onLeaf) {
    std::vector<int> latest(sums_.size(), kNone);
    for (const Leaf& leaf : leaves) {
      for (int s = leaf.sum; s != kNone && latest[s] != leaf.variable; s = sums_[s].parent) {
        latest[s] = leaf.variable;
        const int parent = sums_[s].parent;
        onEntry(s, leaf.variable, parent != kNone && latest[parent] == leaf.variable);
      }
      onLeaf(leaf);
    }
  };

  std::vector<int> next(sums_.size() + 1);
  std::size_t count = 0;
  forEachEntry(
      [&](int s, int, bool) {
        ++next[s + 1];
        requireIndexable(++count);
      },
      [](const Leaf&) {});
  std::partial_sum(next.begin(), next.end(), next.begin());

  entryStarts_ = next;
  entryVariables_.resize(count);
  parentEntries_.resize(count);
  leafGradients_.resize(count);
  gradients_.resize(count);
  forEachEntry(
      [&](int s, int variable, bool parentHasIt) {
        const int entry = next[s]++;
        entryVariables_[entry] = variable;
        if (s >= rowCount_) parentEntries_[entry] = next[sums_[s].parent] - (parentHasIt ? 1 : 0);
      },
      [&](const Leaf& leaf) { leafGradients_[next[leaf.sum] - 1] += leaf.coefficient; });
}

void ChainRule::findSlopes(std::span<const double> values) {
  if (tape_) {
    for (const Sum& sum : sums_) {
      if (sum.function != kNone) arguments_.at(sum.function, 0) = values[sum.instruction];
    }
    tape_->forward(arguments_, results_);
  }
  for (int s = rowCount_; s < sizeOf(sums_); ++s) {
    Sum& sum = sums_[s];
    if (sum.function != kNone) {
      sum.slope = sum.coefficient * results_.at(sum.function, 1);
      sum.curvature = sum.coefficient * 2 * results_.at(sum.function, 2);
    } else {
      sum.curvature = sum.partner == s ? 2 * sum.coefficient : sum.coefficient;
      sum.slope = sum.curvature * values[sums_[sum.partner].instruction];
    }
  }
}

void ChainRule::differentiate(std::span<const double> values) {
  findSlopes(values);
  gradients_ = leafGradients_;
  for (int s = sizeOf(sums_) - 1; s >= rowCount_; --s) {
    const double slope = sums_[s].slope;
    if (slope == 0) continue;
    for (int k = entryStarts_[s]; k < entryStarts_[s + 1]; ++k) {
      gradients_[parentEntries_[k]] += slope * gradients_[k];
    }
  }
}

SparseHessianMatrix ChainRule::hessianStructure() {
  std::vector<CurvedEntry> curved;
  for (int s = rowCount_; s < sizeOf(sums_); ++s) {
    if (sums_[s].partner == kNone) continue;
    for (int k = entryStarts_[s]; k < entryStarts_[s + 1]; ++k) {
      curved.push_back({entryVariables_[k], s, k});
    }
  }
  curvedEntries_ = sortedByVariable(curved, variableCount_);
  adjoints_.resize(sums_.size());
  hessianRow_.resize(variableCount_);

  std::vector<int> rows;
  std::vector<int> columns;
  std::vector<int> latestRow(variableCount_, kNone);
  for (auto next = curvedEntries_.begin(); next != curvedEntries_.end();) {
    const int i = next->variable;
    for (; next != curvedEntries_.end() && next->variable == i; ++next) {
      const auto others = entriesOf(sums_[next->sum].partner, entryVariables_);
      for (auto j = others.rbegin(); j != others.rend() && *j >= i; ++j) {
        if (std::exchange(latestRow[*j], i) != i) columns.push_back(*j);
      }
    }
    requireIndexable(columns.size());
    std::sort(columns.begin() + sizeOf(rows), columns.end());
    rows.resize(columns.size(), i);
  }
  Array<double> values(rows.size());
  return {std::move(rows), std::move(columns), std::move(values)};
}

void ChainRule::fillHessian(std::span<const double> rowWeights, SparseHessianMatrix& hessian) {
  std::ranges::copy(rowWeights, adjoints_.begin());
  for (int s = rowCount_; s < sizeOf(sums_); ++s) {
    adjoints_[s] = weigh(adjoints_[sums_[s].parent], sums_[s].slope);
  }

  // Row i of the matrix is the sum of row i of every outer product whose left vector has variable
  // i.
  int filled = 0;
  for (auto next = curvedEntries_.begin(); next != curvedEntries_.end();) {
    const int i = next->variable;
    for (; next != curvedEntries_.end() && next->variable == i; ++next) {
      const Sum& sum = sums_[next->sum];
      const double curvature = weigh(adjoints_[sum.parent], sum.curvature);
      if (curvature == 0 || gradients_[next->entry] == 0) continue;
      const double factor = curvature * gradients_[next->entry];
      const int first = entryStarts_[sum.partner];
      for (int k = entryStarts_[sum.partner + 1] - 1; k >= first && entryVariables_[k] >= i; --k) {
        hessianRow_[entryVariables_[k]] += factor * gradients_[k];
      }
    }
    for (; filled < hessian.count() && hessian.rows[filled] == i; ++filled) {
      hessian.values[filled] = std::exchange(hessianRow_[hessian.columns[filled]], 0);
    }
  }
}

}  // namespace qv
