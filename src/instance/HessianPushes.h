#pragma once

#include <span>
#include <vector>

#include "common/Sparse.h"
#include "instance/ChainRule.h"

namespace qv {

/// The Hessian of weighted rows that are trees of sums (see ChainRule), carried from the sums where
/// curvature arises down to the variables.
///
/// Each sum is, to first order, a linear combination of its children: its leaves, and the sums
/// below it with their slopes. The Hessian in terms of the sums therefore becomes the Hessian in
/// terms of the variables by pushing each entry from a sum to its children, parents before
/// children, until only variables are left. The work is that of the entries met on the way, which
/// for a nest of n functions of n variables is n^2, the size of its Hessian, where outer products
/// of the sums' gradients would take n^3. A nest whose Hessian is small costs time and memory
/// linear in its size.
///
/// Which entry flows into which is worked out once, here; an evaluation replays that list.
///
/// A sum with many children would push its diagonal entry to every pair of them. Where its subtree
/// has few variables, it pushes half the entry to the children's entries with its twin instead, a
/// copy of its subtree that shares its factors: those reach the variables, and the twin then
/// carries them down once more. So a function of a sum of n terms in a few variables also costs
/// time linear in n.
///
/// Invariants, checked in debug builds:
/// - The nodes are the sums other than the rows, in the order of their pushes (each after its
///   parent, and below a sum the smaller subtrees whole before the larger ones, so that a subtree
///   is a run of nodes from its top on), then the twins, each a run in the order of its original,
///   and then the variables.
/// - An entry joins two nodes, or a node with itself, and belongs to the one of lower number. It is
///   pushed on when that node's turn comes and gets nothing afterwards, as whatever flows into it
///   comes from nodes of lower number still. A twin gets entries only with variables.
/// - A step is a node that owns entries. Its slots in the work array hold them: its diagonal entry
///   first where it has one, then the others in the order in which they were first met.
/// - The receivers are laid out step by step, in the order of the steps: for the diagonal entry,
///   one for each pair (i, j) of children with i not after j, or one for each child where the sum
///   has a twin; then for each other entry, in the order of its slot, one for each child. `fill`
///   reads them in that order, skipping a step's share where its entry is 0.
/// - Entries meet a sum only from outside its subtree, so a child is never an entry of its parent,
///   except a variable: pushed from (s, v) to (v, v), the entry then counts twice, once for each
///   half of the symmetric matrix.
class HessianPushes {
 public:
  static constexpr int kNone = -1;

  /// Sums are numbered so that each comes after its parent; the first `rowCount` are the rows and
  /// have no parent. The pairs are where curvature arises, between two operands of one parent.
  /// The arrays are let go as soon as they are read, before the far larger list of pushes is made.
  /// Throws ErrorClass for a Hessian that an array cannot index.
  HessianPushes(int rowCount, int variableCount, std::vector<int> parents,
                std::vector<SumPair> pairs, std::vector<SumLeaf> leaves);

  /// The entries of the upper triangle that can be other than 0, row by row, without values. Can
  /// be taken once.
  SparseHessianMatrix takeStructure();

  /// Fills the values of the structure with the Hessian at a point, given there, for each sum, the
  /// derivative of the weighted rows by it; for each pair, the second derivative of its parent by
  /// its two sums; and the factors: the slopes of the sums (the derivatives of their parents by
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
    /// The diagonal entry goes, halved, to the entries of the children with the sum's twin.
    bool twinned;
  };

  std::vector<int> childFactors_;
  std::vector<Step> steps_;  // in the order of the pushes
  std::vector<double> work_;

  /// Where the curvature of a pair enters, and the parent of its sums.
  struct Source {
    int slot;
    int parent;
  };
  std::vector<Source> sources_;  // one for each pair

  /// For each entry of a step in turn, and each of its children (or each pair of children, for the
  /// diagonal entry), the slot that receives it, or the complement of twice the Hessian entry that
  /// does. Plus one, the Hessian entry receives twice.
  std::vector<int> receivers_;

  SparseHessianMatrix structure_;
};

}  // namespace qv
