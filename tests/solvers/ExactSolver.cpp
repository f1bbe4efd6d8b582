/*
 * Solves small linear and integer programs in exact rational arithmetic, to give tests an answer
 * free of rounding. Doubles enter as the decimals they print as, solveExactly rewrites the program
 * as equality rows over nonnegative variables, and a two-phase tableau simplex decides it. Integer
 * programs are settled by solving one such program for each combination of whole values within a
 * reach, and by branch and bound where the reach cuts the bounds short. A reduced fraction that
 * reaches the size limit raises std::overflow_error, which passes through to the caller.
 */
#include "solvers/ExactSolver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/Numbers.h"

namespace qv::test {
namespace {

// Euclid's algorithm on the absolute values, so the result is not negative. gcd(12, 18) goes
// through (18, 12), (12, 6) and (6, 0) to 6; gcd(0, d) is |d|, which gives zero the denominator 1.
__int128 gcd(__int128 a, __int128 b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const __int128 rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

// Reduced numerators and denominators must stay below this size, and decimal() holds its power of
// ten to the same limit.
constexpr __int128 kLargest = static_cast<__int128>(1) << 100;

}  // namespace

// Keeps the denominator positive and the fraction reduced, so the numerator alone carries the
// sign: 6/-4 becomes -6/4 and then -3/2. The denominator passed in must not be zero. The limit is
// tested after the reduction, on the parts that are stored.
Rational::Rational(__int128 numerator, __int128 denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const __int128 common = gcd(numerator, denominator);
  numerator_ = common > 1 ? numerator / common : numerator;
  denominator_ = common > 1 ? denominator / common : denominator;
  if (numerator_ >= kLargest || -numerator_ >= kLargest || denominator_ >= kLargest) {
    throw std::overflow_error("a rational number outgrew its digits");
  }
}

Rational Rational::operator+(const Rational& other) const {
  return {numerator_ * other.denominator_ + other.numerator_ * denominator_,
          denominator_ * other.denominator_};
}

Rational Rational::operator-(const Rational& other) const { return *this + -other; }

Rational Rational::operator*(const Rational& other) const {
  return {numerator_ * other.numerator_, denominator_ * other.denominator_};
}

// The divisor must not be zero. A negative one gives a negative denominator, which the constructor
// turns: 1/2 by -3/4 is 4/-6, stored as -2/3.
Rational Rational::operator/(const Rational& other) const {
  return {numerator_ * other.denominator_, denominator_ * other.numerator_};
}

Rational Rational::operator-() const { return {-numerator_, denominator_}; }

double Rational::toDouble() const {
  return static_cast<double>(numerator_) / static_cast<double>(denominator_);
}

Rational Rational::floor() const {
  __int128 quotient = numerator_ / denominator_;
  // Integer division rounds toward zero, which is too high for a negative fraction: -5/2 gives -2,
  // and as -2 * 2 exceeds -5 the quotient drops to -3.
  if (quotient * denominator_ > numerator_) --quotient;
  return {quotient, 1};
}

Rational Rational::decimal(double value) {
  std::array<char, 64> text{};
  const auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific)
          .ptr;
  // d.ddddde[+-]x
  const std::string_view written(text.data(), end);
  const std::size_t e = written.find('e');
  __int128 digits = 0;
  int exponent = std::stoi(std::string(written.substr(e + 1)));
  for (const char c : written.substr(0, e)) {
    if (c == '.') continue;
    if (c == '-') continue;
    digits = 10 * digits + (c - '0');
  }
  const std::size_t point = written.find('.');
  if (point != std::string_view::npos && point < e) exponent -= static_cast<int>(e - point - 1);
  if (value < 0) digits = -digits;
  __int128 scale = 1;
  for (int k = 0; k < std::abs(exponent); ++k) {
    scale *= 10;
    // 10^30 is still below the limit and 10^31 is not, so an adjusted exponent beyond 30 in size
    // throws.
    if (scale >= kLargest) throw std::overflow_error("a decimal outgrew the digits");
  }
  return exponent >= 0 ? Rational(digits * scale, 1) : Rational(digits, scale);
}

namespace {

// A bound of size QVDBL_MAX stands for none; such bounds must be filtered out here before they
// reach Rational::decimal.
bool finite(double bound) { return std::abs(bound) < QVDBL_MAX; }

using Vector = std::vector<Rational>;

/// min cost y over rows y = rhs, y >= 0, by the simplex method with Bland's rule, which cannot
/// cycle. Answers the verdict and the least cost.
class Simplex {
 public:
  // Each row needs as many entries as there are costs, and each row one right-hand side. Solving
  // transforms these members in place, so an object serves for one solve().
  Simplex(std::vector<Vector> rows, Vector rhs, Vector cost)
      : rows_(std::move(rows)), rhs_(std::move(rhs)), cost_(std::move(cost)) {}

  ExactAnswer solve() {
    const std::size_t m = rows_.size();
    const std::size_t n = cost_.size();
    // Phase one: an artificial column for each row, whose right-hand side is made nonnegative.
    for (std::size_t i = 0; i < m; ++i) {
      if (rhs_[i].sign() < 0) {
        for (Rational& a : rows_[i]) a = -a;
        rhs_[i] = -rhs_[i];
      }
      rows_[i].resize(n + m);
      rows_[i][n + i] = 1;
      basis_.push_back(static_cast<int>(n + i));
    }
    Vector artificialCost(n + m);
    for (std::size_t i = 0; i < m; ++i) artificialCost[n + i] = 1;
    // The artificial costs are 1 and their columns nonnegative, so the sum cannot fall below 0 and
    // a false return would mean a broken tableau.
    if (!optimize(artificialCost, n + m)) throw std::logic_error("phase one is bounded");
    // A positive least sum means that no nonnegative y meets the rows without help from an
    // artificial column.
    if (value(artificialCost).sign() > 0) return {Verdict::infeasible, 0};
    // An artificial column still basic, at 0, leaves for any other with an entry in its row;
    // without one the row repeats others, and goes.
    for (std::size_t i = 0; i < rows_.size();) {
      if (basis_[i] < static_cast<int>(n)) {
        ++i;
        continue;
      }
      std::size_t j = 0;
      while (j < n && rows_[i][j].sign() == 0) ++j;
      if (j < n) {
        // The entry may be negative here, which the ratio test would not allow, but the right-hand
        // side is 0, so the pivot leaves the others unchanged and nonnegative.
        pivot(i, j);
        ++i;
      } else {
        // The three vectors lose the same index to stay parallel, and i stays put because the next
        // row has moved into its place.
        rows_.erase(rows_.begin() + static_cast<long>(i));
        rhs_.erase(rhs_.begin() + static_cast<long>(i));
        basis_.erase(basis_.begin() + static_cast<long>(i));
      }
    }
    Vector cost = cost_;
    cost.resize(n + m);
    // The limit n keeps the artificial columns, which are still in the rows, from entering again.
    if (!optimize(cost, n)) return {Verdict::unbounded, 0};
    // Columns outside the basis are at 0, the value they start with here.
    Vector y(n);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (basis_[i] < static_cast<int>(n)) y[basis_[i]] = rhs_[i];
    }
    return {Verdict::optimal, value(cost), y};
  }

 private:
  Rational value(const Vector& cost) const {
    Rational total;
    for (std::size_t i = 0; i < rows_.size(); ++i) total = total + cost[basis_[i]] * rhs_[i];
    return total;
  }

  /// Pivots until no column below `columns` improves; false when one improves without limit.
  bool optimize(const Vector& cost, std::size_t columns) {
    while (true) {
      // The reduced cost of column j: its cost less the basic costs along its entries.
      std::size_t entering = columns;
      // The first column with a negative reduced cost enters, not the steepest one: this is one
      // half of Bland's rule.
      for (std::size_t j = 0; j < columns && entering == columns; ++j) {
        Rational reduced = cost[j];
        for (std::size_t i = 0; i < rows_.size(); ++i) {
          reduced = reduced - cost[basis_[i]] * rows_[i][j];
        }
        if (reduced.sign() < 0) entering = j;
      }
      if (entering == columns) return true;
      std::size_t leaving = rows_.size();
      Rational best;
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Only a positive entry makes the basic value fall as the entering column grows, so the
        // other rows set no limit.
        if (rows_[i][entering].sign() <= 0) continue;
        const Rational ratio = rhs_[i] / rows_[i][entering];
        // The smallest ratio keeps the right-hand sides nonnegative. Among equal ratios the lowest
        // basic column leaves, the other half of Bland's rule; without it the pivots could cycle.
        if (leaving == rows_.size() || ratio < best ||
            (ratio == best && basis_[i] < basis_[leaving])) {
          leaving = i;
          best = ratio;
        }
      }
      if (leaving == rows_.size()) return false;
      pivot(leaving, entering);
    }
  }

  // Makes `column` a unit column with its 1 in `row`, by which basis_ can name it there. The entry
  // at the crossing must not be zero.
  void pivot(std::size_t row, std::size_t column) {
    // A copy, as the loop below overwrites this entry; the factor further down is copied for the
    // same reason.
    const Rational pivot = rows_[row][column];
    for (Rational& a : rows_[row]) a = a / pivot;
    rhs_[row] = rhs_[row] / pivot;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (i == row || rows_[i][column].sign() == 0) continue;
      const Rational factor = rows_[i][column];
      for (std::size_t j = 0; j < rows_[i].size(); ++j) {
        rows_[i][j] = rows_[i][j] - factor * rows_[row][j];
      }
      rhs_[i] = rhs_[i] - factor * rhs_[row];
    }
    basis_[row] = static_cast<int>(column);
  }

  std::vector<Vector> rows_;
  Vector rhs_;
  Vector cost_;
  // Holds for each row the column that is basic in it, whose value is rhs_ of that row.
  std::vector<int> basis_;
};

}  // namespace

// Takes the columns as continuous whatever their type, so for an integer program this is the
// relaxation. The point and objective are translated back to the problem's own columns and sense.
ExactAnswer solveExactly(const Numbers& problem) {
  // Each column is a fixed part and a sum of nonnegative ones: x = l + y, x = u - y, or
  // x = y - y' when it has no bound; a second bound is a row of its own.
  struct Part {
    int column;
    int sign;
  };
  std::vector<Part> parts;
  std::vector<Rational> base;
  std::vector<std::vector<Rational>> rows;
  std::vector<Rational> rhs;
  const std::size_t n = problem.columns.size();
  for (std::size_t j = 0; j < n; ++j) {
    const Numbers::Column& column = problem.columns[j];
    if (finite(column.lower) && finite(column.upper) && column.lower > column.upper) {
      return {Verdict::infeasible, 0};
    }
    const int k = static_cast<int>(j);
    if (finite(column.lower)) {
      base.push_back(Rational::decimal(column.lower));
      parts.push_back({k, 1});
    } else if (finite(column.upper)) {
      base.push_back(Rational::decimal(column.upper));
      parts.push_back({k, -1});
    } else {
      base.emplace_back(0);
      parts.push_back({k, 1});
      parts.push_back({k, -1});
    }
  }
  // The slack columns come after the parts, one for each inequality.
  std::vector<std::vector<Rational>> lines;  // over the parts
  std::vector<int> slackSigns;
  const auto addLine = [&](std::vector<Rational> line, Rational right, int slack) {
    lines.push_back(std::move(line));
    rhs.push_back(right);
    slackSigns.push_back(slack);
  };
  for (std::size_t j = 0; j < n; ++j) {
    const Numbers::Column& column = problem.columns[j];
    // A column with both bounds counts up from its lower one, so the row says y <= upper - lower;
    // for a fixed column that is y <= 0, which pins it.
    if (!finite(column.lower) || !finite(column.upper)) continue;
    std::vector<Rational> line(parts.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
      if (parts[p].column == static_cast<int>(j)) line[p] = 1;
    }
    addLine(line, Rational::decimal(column.upper) - Rational::decimal(column.lower), 1);
  }
  for (const Numbers::Row& row : problem.rows) {
    std::vector<Rational> line(parts.size());
    Rational fixed;
    for (std::size_t j = 0; j < n; ++j) {
      const Rational a = Rational::decimal(row.coefficients[j]);
      // Collects what the row is worth with the parts at 0, to be taken off its bounds: 2x <= 5
      // with x = 1 + y becomes 2y <= 3.
      fixed = fixed + a * base[j];
      for (std::size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].column == static_cast<int>(j)) line[p] = a * Rational(parts[p].sign);
      }
    }
    // The constant moves into the bounds.
    fixed = fixed + Rational::decimal(row.constant);
    // An equality needs one line and no slack. Below, a ranged row gives two lines, a one-sided
    // row one and a free row none.
    if (finite(row.lower) && row.lower == row.upper) {
      addLine(line, Rational::decimal(row.lower) - fixed, 0);
      continue;
    }
    if (finite(row.lower)) addLine(line, Rational::decimal(row.lower) - fixed, -1);
    if (finite(row.upper)) addLine(line, Rational::decimal(row.upper) - fixed, 1);
  }
  std::size_t slacks = 0;
  for (const int sign : slackSigns) slacks += sign != 0 ? 1 : 0;
  std::size_t slack = parts.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<Rational> full = lines[i];
    full.resize(parts.size() + slacks);
    // Each inequality gets the next slack column for itself, +1 for an upper bound and -1 for a
    // lower one.
    if (slackSigns[i] != 0) full[slack++] = slackSigns[i];
    rows.push_back(std::move(full));
  }

  const int sense = problem.maximize ? -1 : 1;
  std::vector<Rational> cost(parts.size() + slacks);
  Rational offset;
  for (std::size_t j = 0; j < n; ++j) {
    // The simplex minimizes, so the costs of a maximization are negated here and its objective is
    // negated back at the end.
    const Rational c = Rational::decimal(sense * problem.columns[j].cost);
    offset = offset + c * base[j];
    for (std::size_t p = 0; p < parts.size(); ++p) {
      if (parts[p].column == static_cast<int>(j)) cost[p] = c * Rational(parts[p].sign);
    }
  }
  ExactAnswer answer = Simplex(rows, rhs, cost).solve();
  // For max x with 0 <= x <= 3 and a row x <= 2.5 the simplex finds -2.5, the offset is 0, and the
  // result is 2.5. The number means something only for an optimal verdict.
  answer.objective = Rational(sense) * (answer.objective + offset);
  if (answer.verdict == Verdict::optimal) {
    std::vector<Rational> x = base;
    // Adds the parts to the base, both parts for a free column. The slack values after them are
    // left out.
    for (std::size_t p = 0; p < parts.size(); ++p) {
      x[parts[p].column] = x[parts[p].column] + Rational(parts[p].sign) * answer.values[p];
    }
    answer.values = std::move(x);
  }
  return answer;
}

namespace {

/// The answer by branch and bound on the exact relaxations, depth first; empty beyond
/// `nodeLimit` nodes, or where a relaxation is unbounded.
std::optional<ExactAnswer> branchAndBound(const Numbers& problem, int nodeLimit) {
  std::optional<ExactAnswer> best;
  const auto better = [&](const Rational& a, const Rational& b) {
    return problem.maximize ? b < a : a < b;
  };
  std::vector<Numbers> open = {problem};
  for (int nodes = 0; !open.empty(); ++nodes) {
    // Nodes are still open at the limit, so even a point already found is not proved best and no
    // answer is given.
    if (nodes == nodeLimit) return std::nullopt;
    const Numbers node = std::move(open.back());
    open.pop_back();
    const ExactAnswer answer = solveExactly(node);
    if (answer.verdict == Verdict::unbounded) return std::nullopt;
    if (answer.verdict == Verdict::infeasible) continue;
    // Branching cannot improve on a node's relaxation, so a node that at best equals the point
    // found is dropped.
    if (best && !better(answer.objective, best->objective)) continue;
    std::size_t j = 0;
    // Finds the first integer column whose value is not whole; without one the relaxation's point
    // solves this node.
    while (j < node.columns.size() && (node.columns[j].type == 'C' || answer.values[j].isWhole())) {
      ++j;
    }
    if (j == node.columns.size()) {
      best = answer;
      continue;
    }
    // A value of 2.5 splits into x <= 2 and x >= 3, which excludes 2.5 but no whole value.
    const double below = answer.values[j].floor().toDouble();
    Numbers down = node;
    down.columns[j].upper = below;
    Numbers up = node;
    up.columns[j].lower = below + 1;
    open.push_back(std::move(down));
    open.push_back(std::move(up));
  }
  if (!best) return ExactAnswer{Verdict::infeasible, 0};
  return best;
}

}  // namespace

// For callers that need an answer: an undecided integer program throws here, where
// solveIntegersExactly returns empty. `reach` matters only when some column is not continuous.
ExactAnswer solveKnownExactly(const Numbers& problem, int reach) {
  const bool integers = std::ranges::any_of(
      problem.columns, [](const Numbers::Column& column) { return column.type != 'C'; });
  if (!integers) return solveExactly(problem);
  const std::optional<ExactAnswer> answer = solveIntegersExactly(problem, reach);
  if (!answer) throw std::logic_error("the exact solver cannot decide the problem");
  return *answer;
}

// Tries each combination of whole values from -reach to reach within the bounds and solves for the
// continuous columns that remain. The number of programs grows as the product of the ranges, so it
// suits few integer columns and a small reach.
std::optional<ExactAnswer> solveIntegersExactly(const Numbers& problem, int reach) {
  const ExactAnswer relaxation = solveExactly(problem);
  if (relaxation.verdict == Verdict::infeasible) return relaxation;
  std::vector<std::size_t> integers;
  std::vector<double> least;
  std::vector<double> greatest;
  bool cut = false;
  for (std::size_t j = 0; j < problem.columns.size(); ++j) {
    const Numbers::Column& column = problem.columns[j];
    if (column.type == 'C') continue;
    // Bounds are rounded inward to whole numbers: 0.5 to 2.7 leaves 1 to 2.
    double lower = finite(column.lower) ? std::ceil(column.lower) : -QVDBL_MAX;
    double upper = finite(column.upper) ? std::floor(column.upper) : QVDBL_MAX;
    if (column.type == 'B') {
      lower = std::max(lower, 0.0);
      upper = std::min(upper, 1.0);
    }
    // Remembers that whole values beyond the reach were left out, as with an infinite bound, so
    // the enumeration alone proves nothing.
    cut = cut || lower < -reach || upper > reach;
    integers.push_back(j);
    least.push_back(std::max(lower, static_cast<double>(-reach)));
    greatest.push_back(std::min(upper, static_cast<double>(reach)));
  }
  std::optional<ExactAnswer> best;
  std::vector<double> values(least);
  Numbers fixed = problem;
  while (true) {
    bool empty = false;
    for (std::size_t k = 0; k < integers.size(); ++k) {
      // A range without whole values, such as 0.2 to 0.8, leaves nothing to try, and the loop ends
      // before its first solve.
      empty = empty || least[k] > greatest[k];
      fixed.columns[integers[k]].lower = fixed.columns[integers[k]].upper = values[k];
    }
    if (empty) break;
    const ExactAnswer answer = solveExactly(fixed);
    // With the integers fixed, a ray of the continuous columns starts from a feasible point, so
    // the whole program is unbounded.
    if (answer.verdict == Verdict::unbounded) return answer;
    if (answer.verdict == Verdict::optimal &&
        (!best || (problem.maximize ? best->objective < answer.objective
                                    : answer.objective < best->objective))) {
      best = answer;
    }
    // Counts like an odometer with the first column fastest: those at their greatest value go back
    // to their least and the next one steps up. Two ranges of 0 to 1 give (0,0), (1,0), (0,1),
    // (1,1).
    std::size_t k = 0;
    while (k < integers.size() && values[k] == greatest[k]) {
      values[k] = least[k];
      ++k;
    }
    if (k == integers.size()) break;
    values[k] += 1;
  }
  // The data are rational, so a ray of the relaxation can be scaled to whole steps and followed
  // from the whole point found.
  if (best && relaxation.verdict == Verdict::unbounded) return ExactAnswer{Verdict::unbounded, 0};
  if (cut) {
    constexpr int kNodeLimit = 2000;
    // Branch and bound needs a bounded relaxation. With an unbounded one and no whole point within
    // the reach, the question stays open and the answer is empty.
    return relaxation.verdict == Verdict::optimal ? branchAndBound(problem, kNodeLimit)
                                                  : std::nullopt;
  }
  // The ranges were complete here, so finding no point proves that there is none.
  if (!best) return ExactAnswer{Verdict::infeasible, 0};
  return best;
}

}  // namespace qv::test
