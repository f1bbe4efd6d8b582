#pragma once

#include <optional>
#include <span>
#include <vector>

#include "common/Sparse.h"
#include "instance/HessianPushes.h"
#include "instance/Program.h"
#include "instance/Tape.h"

namespace qv {

/// The sparse gradients and Hessians of the rows of a program, at one tape sweep for each point.
///
/// Every row is a weighted sum of variables, of products u * v and of functions f(u), where f is a
/// run of unary instructions and the operands u and v are again such sums. The tape gives f' and
/// f'' of all functions together, as each has an argument of its own. The chain rule does the rest:
/// the derivative of a row by a sum is the product of the slopes on the way down to it, and the
/// gradient of the row adds that up over the occurrences of each variable. So values and gradients
/// cost time and memory linear in the size of the rows, however deep they nest. The Hessian is only
/// laid out when it is asked for (see HessianPushes).
class ChainRule {
 public:
  /// The program must outlive this object.
  ChainRule(const Program& program, int variableCount);

  /// Moves to the point at which the program's instructions have these values.
  void differentiate(std::span<const double> values);

  /// The variables on which a row depends, in ascending order, and its derivatives by them.
  std::span<const int> gradientVariables(int row) const { return entriesOf(row, entryVariables_); }
  std::span<const double> gradient(int row) const { return entriesOf(row, gradients_); }

  /// The entries of the upper triangle that can be other than 0 in some row's Hessian, row by row.
  /// The first call lays out the second derivatives.
  SparseHessianMatrix hessianStructure();

  /// Whether hessianStructure has been called.
  bool hasSecondOrder() const { return hessian_.has_value(); }

  /// Gives that structure the values of the weighted sum of the rows. A row of weight 0 adds
  /// nothing, even where its derivatives are not finite.
  void fillHessian(std::span<const double> rowWeights, SparseHessianMatrix& hessian);

 private:
  static constexpr int kNone = -1;

  /// A row, or an operand of a term of another sum. The rows come first, and every sum comes after
  /// the one that it is part of.
  struct Sum {
    int parent = kNone;
    /// The sum whose gradient meets this one's in the Hessian: the other factor of a product, this
    /// sum itself in a function, or none where the function is piecewise linear.
    int partner = kNone;
    /// The function on the tape; none for a row, a factor or the base of a plain square.
    int function = kNone;
    /// The instruction that yields the value.
    int instruction = 0;
    /// The weight of the term in the parent.
    double coefficient = 1;
  };

  /// A leaf with the entry for its variable in its row's gradient.
  struct Occurrence {
    int sum;
    int entry;
    double coefficient;
  };

  class Splitter;

  template <class T>
  std::span<const T> entriesOf(int row, const std::vector<T>& all) const {
    return {all.data() + entryStarts_[row], all.data() + entryStarts_[row + 1]};
  }

  void layOutGradients(const std::vector<SumLeaf>& leaves);
  void findSlopes(std::span<const double> values);
  /// The derivative of each sum's row, weighted as the rows' own entries say, by that sum.
  void findAdjoints();

  int variableCount_;
  int rowCount_;
  std::vector<Sum> sums_;

  std::optional<Tape> tape_;
  Taylor arguments_;
  Taylor results_;

  // For each sum, the derivative of its parent by it, and its second derivative by it and its
  // partner. The slopes go on with the coefficients of the occurrences.
  std::vector<double> slopes_;
  std::vector<double> curvatures_;
  std::vector<double> adjoints_;

  // The gradients of the rows, one after the other.
  std::vector<int> entryStarts_;
  std::vector<int> entryVariables_;
  std::vector<Occurrence> occurrences_;
  std::vector<double> gradients_;

  std::optional<HessianPushes> hessian_;
};

}  // namespace qv
