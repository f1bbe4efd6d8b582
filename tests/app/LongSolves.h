#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ProgramFixture.h"

// Problems that take the libraries far longer to solve than a test lasts, for tests of what
// happens while a solve is under way, and what tells whether a point that a solve reports is one
// of the problem.

namespace qv::test {

/// A QVoL document with solver options for `solver`, each given by its attributes.
std::string solverOptions(std::string_view solver, const std::vector<std::string>& options);

/// The values of the variables in a QVrL document.
std::vector<double> valuesOf(std::string_view document);

/// A market split: binary x with sum_j a_ij x_j + p_i - m_i = d_i, the slacks p and m as small as
/// can be. The libraries find points at once and search far longer than a test lasts for the
/// best.
class SplitProblem {
 public:
  static constexpr int kRows = 5;
  static constexpr int kColumns = 40;

  SplitProblem();

  /// The sum of the slacks as the objective; the columns are x, then p and m of each row in turn.
  std::string mps() const;
  /// The sum of the squares of the slacks as the objective, in the same columns.
  std::string qvil() const;

  /// Whether the values are a point of the problem.
  bool feasible(const std::vector<double>& values) const;
  /// The sum of the slacks at a point.
  static double slacks(const std::vector<double>& values);

 private:
  int target(int row) const;

  int weights_[kRows][kColumns] = {};
};

/// A large random linear program: min c x subject to A x >= b, 0 <= x <= u, with positive data.
class LargeLinearProgram {
 public:
  static constexpr int kRows = 8000;
  static constexpr int kColumns = 16000;
  static constexpr int kPerColumn = 10;

  LargeLinearProgram();

  std::string mps() const;
  bool feasible(const std::vector<double>& values) const;

 private:
  struct Entry {
    int row;
    int value;
  };
  std::vector<std::vector<Entry>> columns_;
  std::vector<int> costs_;
  std::vector<int> upper_;
  std::vector<int> rightHandSides_;
};

/// A convex quadratic program in many variables: min sum_j (x_j^2 + x_j x_(j+1) / 2 + c_j x_j)
/// subject to sum_j x_j >= 1 and -10 <= x <= 10.
class LargeQuadraticProgram {
 public:
  static constexpr int kColumns = 5000;

  std::string qvil() const;
  static bool feasible(const std::vector<double>& values);
};

}  // namespace qv::test
