#pragma once

#include <span>
#include <vector>

#include "common/Sparse.h"

namespace qv {

/// A product in which 0 prevails over infinity and NaN: a term that does not count does no harm.
inline double weigh(double weight, double value) { return weight == 0 ? 0 : weight * value; }

/// A variable as a term of a sum, with the coefficients of all its occurrences there added up.
struct SumLeaf {
  int variable;
  int sum;
  double coefficient;
};

/// The Hessian of weighted rows that are trees of sums (see ChainRule), carried from the sums where
/// curvature arises down to the variables.
///
/// Each sum is, to first order, a linear combination of its children: its leaves, and the sums
/// below it with their slopes. The Hessian in terms of the sums therefore becomes the Hessian in
/// terms of the variables by pushing each entry from a sum to its children, parents before
/// children, until only variables are left. The work is that of the entries met on the way, which
/// for a nest of n functions is n^2, where outer products of the sums' gradients would take n^3.
///
/// Which entry flows into which is worked out once, here; an evaluation replays that list.
class HessianPushes {
 public:
  static constexpr int kNone = -1;

  /// Sums are numbered so that each comes after its parent; the first `rowCount` are the rows and
  /// have no parent. `partners[s]` is the sum whose gradient meets that of s in the Hessian: s
  /// itself for a function of s, the other factor for a product, or none. The arrays are let go
  /// as soon as they are read, before the far larger list of pushes is made.
  HessianPushes(int rowCount, int variableCount, std::vector<int> parents,
                std::vector<int> partners, std::vector<SumLeaf> leaves);

  /// The entries of the upper triangle that can be other than 0, row by row, without values. Can
  /// be taken once.
  SparseHessianMatrix takeStructure();

  /// Fills the values of the structure with the Hessian at a point, given there, for each sum,
  /// the derivative of the weighted rows by it and the second derivative of its parent by it and
  /// its partner, and the factors: the slopes of the sums (the derivatives of their parents by
  /// them), followed by the coefficients of the leaves in the order given here.
  void fill(std::span<const double> adjoints, std::span<const double> curvatures,
            std::span<const double> factors, std::span<double> values);

 private:
  /// A sum that has entries, with its children as places among the factors, and the slots of its
  /// entries in `work_`: its diagonal entry first where it has one.
  struct Step {
    int firstChild;
    int endChild;
    int firstSlot;
    int endSlot;
    bool diagonal;
  };

  std::vector<int> childFactors_;
  std::vector<Step> steps_;  // in the order of the sums
  std::vector<double> work_;

  /// Where a sum's curvature enters, and which sum's it is.
  struct Source {
    int slot;
    int sum;
    int parent;
  };
  std::vector<Source> sources_;

  /// For each entry of a step in turn, and each of its children (or each pair of children, for the
  /// diagonal entry), the slot that receives it, or the complement of twice the Hessian entry that
  /// does. Plus one, the Hessian entry receives twice, as where the entry of a sum and a variable
  /// meets that variable as a child of the sum.
  std::vector<int> receivers_;

  SparseHessianMatrix structure_;
};

}  // namespace qv
