#pragma once

#include <optional>
#include <span>
#include <vector>

#include "common/Sparse.h"
#include "instance/Program.h"
#include "instance/Tape.h"

namespace qv {

/// The sparse gradients and Hessians of the rows of a program, at one tape sweep for each point.
///
/// Every row is a weighted sum of variables, of products u * v and of functions f(u), where f is a
/// run of unary instructions and the operands u and v are again such sums. The tape gives f' and
/// f'' of all functions together, as each has an argument of its own. The chain rule does the rest:
///
///     gradient of f(u) = f' grad u               Hessian = f'' grad u grad u^T + f' Hess u
///     gradient of u v = v grad u + u grad v      Hessian = grad u grad v^T + grad v grad u^T + ...
///
/// So the work is that of the sparse vectors and outer products, however many variables a term has.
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
  SparseHessianMatrix hessianStructure();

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
    /// The derivative of the parent by this sum, and its second derivative by this and the partner.
    double slope = 0;
    double curvature = 0;
  };

  /// A variable as a term of a sum.
  struct Leaf {
    int variable;
    int sum;
    double coefficient;
  };

  /// The entry for a variable in the gradient of a sum that has a partner.
  struct CurvedEntry {
    int variable;
    int sum;
    int entry;
  };

  class Splitter;

  template <class T>
  std::span<const T> entriesOf(int sum, const std::vector<T>& all) const {
    return {all.data() + entryStarts_[sum], all.data() + entryStarts_[sum + 1]};
  }

  void layOutGradients(std::span<const Leaf> leaves);
  void findSlopes(std::span<const double> values);

  int variableCount_;
  int rowCount_;
  std::vector<Sum> sums_;

  std::optional<Tape> tape_;
  Taylor arguments_;
  Taylor results_;

  // The gradients of all sums, one after the other. An entry has its variable, the entry for that
  // variable in the parent's gradient, the part that comes from leaves, and its value.
  std::vector<int> entryStarts_;
  std::vector<int> entryVariables_;
  std::vector<int> parentEntries_;
  std::vector<double> leafGradients_;
  std::vector<double> gradients_;

  std::vector<CurvedEntry> curvedEntries_;  // by ascending variable
  std::vector<double> adjoints_;            // for each sum, the derivative of the weighted rows
  std::vector<double> hessianRow_;          // dense, and all 0 between uses
};

}  // namespace qv
