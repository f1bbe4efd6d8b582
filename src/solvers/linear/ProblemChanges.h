#pragma once

#include <functional>
#include <span>
#include <vector>

#include "solvers/linear/LinearBackend.h"

namespace qv {

/// The changes that a library can need made to the user's problem before it sees it, as flags.
/// ProblemChanges.cpp names, beside each, the library behaviour that it answers, and makes them
/// in the order of its table kOrder.
enum ProblemChange : unsigned {
  kRoundIntegerRows = 1U << 0,
  kBoundSingletonRows = 1U << 1,
  kFixRunawayColumns = 1U << 2,
  kFixLoneIntegers = 1U << 3,
  kDecideEmptyRows = 1U << 4,
  kSplitRangedRows = 1U << 5,
  kDropIdleRows = 1U << 6,
  kNegateMaximization = 1U << 7,
  kPartnerLoneColumn = 1U << 8,
};

/// The one record of the changes made to a problem for one library, each with its inverse. A
/// starting point goes through them in order on the way in; values, prices, reduced costs, basis
/// and status come back through them in the opposite order, so that a result is always about the
/// problem the user gave.
class ProblemChanges {
 public:
  /// Makes the wanted changes, in their order, to a copy of `user`, which must outlive this
  /// record.
  ProblemChanges(const LinearProblem& user, unsigned wanted);

  /// The problem that the library takes.
  const LinearProblem& changed() const { return changed_; }

  /// Whether a column that its cost pulls to an infinite bound, and that no row holds back, was
  /// fixed: then a point of the changed problem proves the user's unbounded.
  bool fixedRunawayColumn() const { return fixedRunaway_; }

  /// The starting point of the changed problem for one of the user's.
  std::vector<double> startFor(std::span<const double> start) const;

  /// The solution of the user's problem for one of the changed problem. The reduced costs follow
  /// from the prices, and a basis state says where the value or activity is.
  LinearSolution undo(LinearSolution solution) const;

 private:
  struct Change {
    /// Null where the columns stay as they are.
    std::function<void(std::vector<double>& start)> carryStart;
    std::function<void(LinearSolution& solution)> undo;
  };

  /// The changes in the order in which they are made.
  struct Step {
    ProblemChange change;
    void (ProblemChanges::*make)();
  };
  static const Step kOrder[];

  void roundIntegerRows();
  void boundSingletonRows();
  void fixRunawayColumns() { fixLoneColumns(false); }
  void fixLoneIntegers() { fixLoneColumns(true); }
  void fixLoneColumns(bool integers);
  void decideEmptyRows();
  void splitRangedRows();
  void dropIdleRows();
  void negateMaximization();
  void partnerLoneColumn();

  /// Sets each state of the basis by where the value or activity is in the user's bounds.
  void placeBasis(LinearSolution& solution) const;

  const LinearProblem& user_;
  LinearProblem changed_;
  std::vector<Change> changes_;
  bool fixedRunaway_ = false;
};

}  // namespace qv
