/*
 * Differentiates the rows of a program by the chain rule over a forest of sums. The constructor
 * has the instructions taken apart once and lays out the sorted gradient entries. For each point,
 * differentiate() turns instruction values into slopes and curvatures, carries adjoints from the
 * rows down, and adds up the gradients. fillHessian() reuses the slopes and curvatures of the
 * latest differentiate() with other row weights, and needs the layout that takeHessianStructure()
 * makes.
 */
#include "instance/ChainRule.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <numeric>
#include <string>
#include <utility>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/HessianPushes.h"

namespace qv {
namespace {

/// A stable counting sort.
template <class Item>
std::vector<Item> sortedByVariable(const std::vector<Item>& items, int variableCount) {
  // Counts go one place up, so that after the partial sum next[v] is the first place of variable
  // v. Variables 2, 0, 2 out of 3 give {0, 1, 1, 3}: variable 0 goes to place 0, variable 2 to
  // places 1 and 2.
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

/// The first and second derivatives of u^v by its base and its exponent. Where u < 0 and v is
/// whole, u^v is taken as the real part of the complex power, |u|^v cos(pi v), whose derivatives
/// these are; elsewhere below 0 the power and they are NaN.
struct PowerSlopes {
  double base;
  double exponent;
  double baseBase;
  double baseExponent;
  double exponentExponent;

  // The factor that can vanish is passed as the weight, so that an infinite logarithm or power
  // beside it drops out. At u = 0, v = 2 the logarithm is -infinity, yet baseBase is 2 and the
  // other four are 0.
  PowerSlopes(double u, double v) {
    const double value = std::pow(u, v);
    const double belowBase = std::pow(u, v - 1);
    const double logarithm = std::log(std::abs(u));
    // Differentiating cos(pi v) twice by v brings down -pi^2, which remains at whole v; the sine
    // terms vanish there.
    const double turn = u < 0 ? std::numbers::pi : 0;
    base = weigh(v, belowBase);
    exponent = weigh(value, logarithm);
    baseBase = weigh(v * (v - 1), std::pow(u, v - 2));
    baseExponent = weigh(belowBase, 1 + v * logarithm);
    exponentExponent = weigh(value, logarithm * logarithm - turn * turn);
  }
};

}  // namespace

/// Takes the rows of a program apart into sums, leaves and functions.
class ChainRule::Splitter {
 public:
  // The rows become the first sums, so that row r is sum r. A stack replaces recursion, so deep
  // nesting can't exhaust the call stack. Each row is finished before the next one starts, which
  // keeps the leaves grouped by row; layOutGradients relies on that.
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
  int pairCount = 0;
  std::vector<SumLeaf> leaves;
  std::vector<InstructionRange> functions;

 private:
  // A piece still to be split: it adds `coefficient` times the value of `instruction` to `sum`.
  struct Term {
    int instruction;
    int sum;
    double coefficient;
  };

  void split(const Term& term) {
    const auto [op, index, constant] = code_[term.instruction];
    // One operand of a binary instruction is the instruction just before it, the other is at
    // `index`. A minus is therefore code_[index] - code_[before], and only `before` changes its
    // sign.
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
      // The added constant has no derivative, so it is dropped here; values are read from the
      // instructions instead.
      case Op::shift:
        pending_.push_back({before, term.sum, term.coefficient});
        break;
      case Op::scale:
        pending_.push_back({before, term.sum, term.coefficient * constant});
        break;
      // The two factors take neighbouring places, left and left + 1, and name each other as
      // partners. Only the left one leads the pair, so that the mixed derivative is counted once.
      case Op::times: {
        const int left = sizeOf(sums);
        addOperand(term, Role::factor, index, pairCount++, left + 1);
        addOperand(term, Role::factor, before, kNone, left);
        break;
      }
      // The exponent must directly follow its base, since takeHessianStructure() finds it at s +
      // 1. The base leads all three pairs.
      case Op::raise: {
        const int base = sizeOf(sums);
        addOperand(term, Role::base, before, pairCount, base + 1);
        addOperand(term, Role::exponent, index, kNone, base);
        pairCount += 3;
        break;
      }
      default:
        addFunction(term);
        break;
    }
  }

  /// The function is the longest run of unary instructions that begins with a nonlinear one. It
  /// ends at an infinite constant, which only `weigh` can make harmless.
  void addFunction(const Term& term) {
    const int last = term.instruction;
    int first = last;
    bool curved = code_[last].op != Op::abs;
    // Linear steps are passed over but don't move `first`, so those ahead of the first nonlinear
    // one stay in the argument and are split there. With a variable at 5, linear steps at 6 and 8
    // and nonlinear ones at 7 and 9, the function is 7 to 9 and its argument is instruction 6.
    for (int i = last - 1; isUnary(code_[i].op) && std::isfinite(code_[i].constant); --i) {
      if (!isNonlinearUnary(code_[i].op)) continue;
      first = i;
      curved = curved || code_[i].op != Op::abs;
    }
    const bool plainSquare = first == last && code_[last].op == Op::square;
    // A run whose nonlinear steps are all abs is piecewise linear and gets no pair. A plain square
    // is curved, so findSlopes() may use its pair unchecked.
    addOperand(term, plainSquare ? Role::squared : Role::argument, first - 1,
               curved ? pairCount++ : kNone, kNone);
    if (plainSquare) return;
    sums.back().function = sizeOf(functions);
    functions.push_back({first, last});
  }

  void addOperand(const Term& term, Role role, int instruction, int pair, int partner) {
    // This must precede the push to `sums`, while their size is still the index of the new sum.
    // The operand starts at weight 1, because the term's coefficient is kept in the sum and enters
    // through its slope.
    pending_.push_back({instruction, sizeOf(sums), 1});
    sums.push_back({.parent = term.sum,
                    .role = role,
                    .partner = partner,
                    .pair = pair,
                    .instruction = instruction,
                    .coefficient = term.coefficient});
  }

  std::span<const Instruction> code_;
  std::vector<Term> pending_;
};

ChainRule::ChainRule(const Program& program, int variableCount)
    : variableCount_(variableCount), rowCount_(sizeOf(program.results())) {
  Splitter parts(program);
  sums_ = std::move(parts.sums);
  // The slopes take the first places; layOutGradients() appends the coefficients of the
  // occurrences behind them, so this resize has to come first.
  factors_.resize(sums_.size());
  curvatures_.resize(parts.pairCount);
  adjoints_.resize(sums_.size());
  layOutGradients(parts.leaves);
  if (parts.functions.empty()) return;

  arguments_ = results_ = Taylor(parts.functions.size(), 2);
  // With a first-order coefficient of 1 in the argument, the results hold f' at order 1 and f''/2
  // at order 2. The seed is set once, as findSlopes() rewrites only order 0.
  for (std::size_t i = 0; i < parts.functions.size(); ++i) arguments_.at(i, 1) = 1;
  tape_.emplace(program, std::move(parts.functions));
}

// Defined here, where HessianPushes is a complete type, as the unique_ptr needs to delete it.
ChainRule::~ChainRule() = default;

// With the leaves taken by ascending variable, every gradient comes out sorted.
void ChainRule::layOutGradients(const std::vector<SumLeaf>& leaves) {
  std::vector<int> rowOf(sums_.size());
  // Parents come before their operands, so one pass finds every row.
  for (int s = 0; s < sizeOf(sums_); ++s) rowOf[s] = s < rowCount_ ? s : rowOf[sums_[s].parent];

  // One occurrence for each variable of a sum, and one entry for each variable of a row.
  std::vector<int> latestInSum(sums_.size(), kNone);
  std::vector<int> latestInRow(rowCount_, kNone);
  std::vector<int> entryRows;
  std::vector<int> occurrenceOf(sums_.size());
  entryStarts_.assign(rowCount_ + 1, 0);
  entryVariables_.reserve(leaves.size());
  entryRows.reserve(leaves.size());
  occurrences_.reserve(leaves.size());
  for (const SumLeaf& leaf : sortedByVariable(leaves, variableCount_)) {
    // As variables ascend, the latest one seen in a sum is enough to spot a repeat. 2x + 3x in one
    // sum becomes a single occurrence with coefficient 5.
    if (std::exchange(latestInSum[leaf.sum], leaf.variable) == leaf.variable) {
      occurrences_[occurrenceOf[leaf.sum]].coefficient += leaf.coefficient;
      continue;
    }
    const int row = rowOf[leaf.sum];
    if (std::exchange(latestInRow[row], leaf.variable) != leaf.variable) {
      requireIndexable(entryVariables_.size() + 1);
      entryVariables_.push_back(leaf.variable);
      entryRows.push_back(row);
      ++entryStarts_[row + 1];
    }
    occurrenceOf[leaf.sum] = sizeOf(occurrences_);
    // The last entry made is the right one even if another sum of the row made it: the stable sort
    // keeps the leaves of one variable grouped by row.
    occurrences_.push_back({leaf.sum, sizeOf(entryVariables_) - 1, leaf.coefficient});
  }

  // The entries were made in the order of their variables; now they go row by row.
  std::partial_sum(entryStarts_.begin(), entryStarts_.end(), entryStarts_.begin());
  std::vector<int> next(entryStarts_.begin(), entryStarts_.end() - 1);
  std::vector<int> placeOf(entryVariables_.size());
  // Entries for (variable 0, row 1), (variable 1, row 0), (variable 2, row 1) have row starts {0,
  // 1, 3} and go to places 1, 0, 2. Variables still ascend within each row.
  for (std::size_t k = 0; k < entryRows.size(); ++k) placeOf[k] = next[entryRows[k]]++;
  std::vector<int> variables(entryVariables_.size());
  for (std::size_t k = 0; k < placeOf.size(); ++k) variables[placeOf[k]] = entryVariables_[k];
  entryVariables_ = std::move(variables);
  for (Occurrence& occurrence : occurrences_) occurrence.entry = placeOf[occurrence.entry];
  gradients_.resize(entryVariables_.size());
  factors_.reserve(factors_.size() + occurrences_.size());
  for (const Occurrence& occurrence : occurrences_) factors_.push_back(occurrence.coefficient);
}

void ChainRule::findSlopes(std::span<const double> values) {
  if (tape_) {
    for (const Sum& sum : sums_) {
      if (sum.function != kNone) arguments_.at(sum.function, 0) = values[sum.instruction];
    }
    tape_->forward(arguments_, results_);
  }
  const auto value = [&](int sum) { return values[sums_[sum].instruction]; };
  for (int s = rowCount_; s < sizeOf(sums_); ++s) {
    const Sum& sum = sums_[s];
    const double c = sum.coefficient;
    switch (sum.role) {
      case Role::argument:
        factors_[s] = c * results_.at(sum.function, 1);
        // The second Taylor coefficient is half the second derivative: u^2 at 3 has coefficients
        // 9, 6, 1, and f'' is 2.
        if (sum.pair != kNone) curvatures_[sum.pair] = c * 2 * results_.at(sum.function, 2);
        break;
      case Role::factor:
        factors_[s] = c * value(sum.partner);
        if (sum.pair != kNone) curvatures_[sum.pair] = c;
        break;
      case Role::squared:
        factors_[s] = 2 * c * value(s);
        curvatures_[sum.pair] = 2 * c;
        break;
      // The base also sets the slope of its exponent. Its three curvatures must keep the order of
      // the pairs in takeHessianStructure().
      case Role::base: {
        const PowerSlopes power(value(s), value(sum.partner));
        factors_[s] = c * power.base;
        factors_[sum.partner] = c * power.exponent;
        curvatures_[sum.pair] = c * power.baseBase;
        curvatures_[sum.pair + 1] = c * power.baseExponent;
        curvatures_[sum.pair + 2] = c * power.exponentExponent;
        break;
      }
      default:  // an exponent, done with its base
        break;
    }
  }
}

// The caller sets the adjoints of the rows first. One forward pass then suffices, as parents
// precede operands: a row weight of 2 above slopes 3 and 5 gives 6, then 30. A parent of adjoint 0
// silences even an infinite slope.
void ChainRule::findAdjoints() {
  for (int s = rowCount_; s < sizeOf(sums_); ++s) {
    adjoints_[s] = weigh(adjoints_[sums_[s].parent], factors_[s]);
  }
}

void ChainRule::differentiate(std::span<const double> values) {
  findSlopes(values);
  // All rows can be seeded together, because each sum belongs to just one row.
  std::fill_n(adjoints_.begin(), rowCount_, 1);
  findAdjoints();
  std::ranges::fill(gradients_, 0);
  for (const Occurrence& occurrence : occurrences_) {
    gradients_[occurrence.entry] += weigh(adjoints_[occurrence.sum], occurrence.coefficient);
  }
}

SparseHessianMatrix ChainRule::takeHessianStructure() {
  if (hessianTaken_) throw ErrorClass("the structure of the Hessian has been handed over already");
  std::vector<int> parents(sums_.size());
  for (std::size_t s = 0; s < sums_.size(); ++s) parents[s] = sums_[s].parent;
  std::vector<SumPair> pairs;
  std::vector<SumLeaf> leaves;
  try {
    // In the order in which the sums lead them, which is that of their curvatures.
    pairs.reserve(curvatures_.size());
    for (int s = rowCount_; s < sizeOf(sums_); ++s) {
      if (sums_[s].pair == kNone) continue;
      if (sums_[s].role == Role::factor) {
        pairs.push_back({s, sums_[s].partner});
      } else if (sums_[s].role == Role::base) {
        // Pair k here has to match curvatures_[k]. A product at sums 3 and 4 followed by a power
        // at 5 and 6 gives (3,4), (5,5), (5,6), (6,6).
        pairs.insert(pairs.end(), {{s, s}, {s, s + 1}, {s + 1, s + 1}});
      } else {
        pairs.push_back({s, s});
      }
    }
    leaves.reserve(occurrences_.size());
    for (const Occurrence& occurrence : occurrences_) {
      leaves.push_back({entryVariables_[occurrence.entry], occurrence.sum, occurrence.coefficient});
    }
    hessian_ = std::make_unique<HessianPushes>(rowCount_, variableCount_, std::move(parents),
                                               std::move(pairs), std::move(leaves));
  } catch (const std::bad_alloc&) {
    throw ErrorClass("not enough memory to lay out the Hessian of " + std::to_string(rowCount_) +
                     " nonlinear rows, whose trees take " + std::to_string(sums_.size()) +
                     " sums and " + std::to_string(occurrences_.size()) + " variable terms");
  }
  // Set only after the layout has succeeded, so a call that ran out of memory can be repeated.
  hessianTaken_ = true;
  return hessian_->takeStructure();
}

void ChainRule::fillHessian(std::span<const double> rowWeights, SparseHessianMatrix& hessian) {
  // Expects one weight for each row. This overwrites the adjoints but not the gradients, and
  // differentiate() seeds them afresh.
  std::ranges::copy(rowWeights, adjoints_.begin());
  findAdjoints();
  hessian_->fill(adjoints_, curvatures_, factors_, hessian.values);
}

}  // namespace qv
