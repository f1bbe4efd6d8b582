#pragma once

#include <optional>
#include <vector>

#include "solvers/Problems.h"

// The exact answer to a small linear or integer program, to judge the solvers by: a simplex
// method in rational numbers, and enumeration of the integer values.

namespace qv::test {

/// A rational number, exact as long as numerator and denominator stay below 2^100, which
/// small problems with small whole data never approach; beyond, it throws std::overflow_error.
class Rational {
 public:
  Rational(long long numerator = 0) : numerator_(numerator) {}  // NOLINT: a number is one

  Rational operator+(const Rational& other) const;
  Rational operator-(const Rational& other) const;
  Rational operator*(const Rational& other) const;
  Rational operator/(const Rational& other) const;
  Rational operator-() const;
  bool operator==(const Rational& other) const = default;
  bool operator<(const Rational& other) const { return (*this - other).numerator_ < 0; }
  int sign() const { return numerator_ < 0 ? -1 : numerator_ > 0 ? 1 : 0; }
  double toDouble() const;
  bool isWhole() const { return denominator_ == 1; }
  /// The greatest whole number not above it.
  Rational floor() const;

  /// The value of a double as its shortest decimal form reads, such as 1e-7 or 4.825: the number
  /// that the user wrote, rather than the binary fraction nearest to it.
  static Rational decimal(double value);

 private:
  Rational(__int128 numerator, __int128 denominator);

  __int128 numerator_;
  __int128 denominator_ = 1;
};

enum class Verdict { optimal, infeasible, unbounded };

struct ExactAnswer {
  Verdict verdict;
  /// The optimum of the objective as written, when optimal.
  Rational objective;
  /// An optimal point, when optimal.
  std::vector<Rational> values = {};
};

/// The answer to the linear program, whatever the types of the columns. Infinite bounds are
/// QVDBL_MAX; every other number is taken as its shortest decimal form reads.
ExactAnswer solveExactly(const Numbers& problem);

/// The answer to the integer program, found by enumerating the integer columns over their
/// bounds, an infinite one cut at `reach` from 0, and where that cut can have lost points of a
/// bounded relaxation, by branch and bound. Empty when neither decides.
std::optional<ExactAnswer> solveIntegersExactly(const Numbers& problem, int reach);

/// The answer to a program of known answer: the linear program's where no column is an integer,
/// the integer program's otherwise, with `reach` as above. Throws std::logic_error where the
/// enumeration cannot decide it.
ExactAnswer solveKnownExactly(const Numbers& problem, int reach);

}  // namespace qv::test
