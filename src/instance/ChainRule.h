#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/Sparse.h"
#include "instance/Program.h"
#include "instance/Tape.h"

namespace qv {

class HessianPushes;

/// A product in which 0 prevails over infinity and NaN: a term that does not count does no harm.
inline double weigh(double weight, double value) { return weight == 0 ? 0 : weight * value; }

/// A variable as a term of a sum, with the coefficients of all its occurrences there added up.
struct SumLeaf {
  int variable;
  int sum;
  double coefficient;
};

/// Two sums, not rows, whose gradients meet in the Hessian of the sum that they are terms of: the
/// factors of a product, the base and the exponent of a power, or an argument with itself.
struct SumPair {
  int first;
  int second;  // not below `first`
};

/// The sparse gradients and Hessians of the rows of a program, at one tape sweep for each point.
///
/// Every row is a weighted sum of variables, of products u * v, of powers u^v and of functions
/// f(u), where f is a run of unary instructions and the operands u and v are again such sums. The
/// tape gives f' and f'' of all functions together, as each has an argument of its own; those of
/// products and powers are worked out here. The chain rule does the rest: the derivative of a row
/// by a sum is the product of the slopes on the way down to it, and the gradient of the row adds
/// that up over the occurrences of each variable. So values and gradients cost time and memory
/// linear in the size of the rows, however deep they nest. The Hessian is only laid out when it is
/// asked for (see HessianPushes).
class ChainRule {
 public:
  /// The program must outlive this object.
  ChainRule(const Program& program, int variableCount);
  ~ChainRule();

  /// Moves to the point at which the program's instructions have these values.
  void differentiate(std::span<const double> values);

  /// The variables on which a row depends, in ascending order, and its derivatives by them.
  std::span<const int> gradientVariables(int row) const { return entriesOf(row, entryVariables_); }
  std::span<const double> gradient(int row) const { return entriesOf(row, gradients_); }

  /// Lays out the second derivatives and hands over the entries of the upper triangle that can be
  /// other than 0 in some row's Hessian, row by row, for `fillHessian` to fill. It can be taken
  /// once; a second call throws ErrorClass. Running out of memory throws ErrorClass too.
  SparseHessianMatrix takeHessianStructure();

  /// Gives that structure the values of the weighted sum of the rows. A row of weight 0 adds
  /// nothing, even where its derivatives are not finite.
  void fillHessian(std::span<const double> rowWeights, SparseHessianMatrix& hessian);

 private:
  static constexpr int kNone = -1;

  /// What a sum is a term of in its parent, which tells how its slope is found.
  enum class Role : std::uint8_t {
    row,
    factor,    // of a product with its partner
    argument,  // of a function on the tape
    squared,   // in a plain square, which needs no tape
    base,      // of a power whose exponent is its partner
    exponent,  // of a power whose base is its partner
  };

  /// A row, or an operand of a term of another sum. The rows come first, and every sum comes after
  /// the one that it is part of.
  struct Sum {
    int parent = kNone;
    Role role = Role::row;
    /// The other operand of a product or a power.
    int partner = kNone;
    /// The function on the tape, for an argument.
    int function = kNone;
    /// The first of the pairs that this sum leads: the one of a factor, a curved argument or a
    /// square, or the three of a base (with itself, with the exponent, and the exponent's own).
    int pair = kNone;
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

  // The factors by which derivatives go down: for each sum its slope, the derivative of its parent
  // by it, followed by the coefficient of each occurrence. And for each pair of sums, in the order
  // of the sums that lead them, the second derivative of their parent by the two.
  std::vector<double> factors_;
  std::vector<double> curvatures_;
  std::vector<double> adjoints_;

  // The gradients of the rows, one after the other.
  std::vector<int> entryStarts_;
  std::vector<int> entryVariables_;
  std::vector<Occurrence> occurrences_;
  std::vector<double> gradients_;

  std::unique_ptr<HessianPushes> hessian_;
  bool hessianTaken_ = false;
};

}  // namespace qv
