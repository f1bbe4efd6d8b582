#pragma once

#include <BonBonminSetup.hpp>
#include <BonCbc.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "solvers/DefaultSolver.h"
#include "solvers/linear/LinearBackend.h"
#include "solvers/linear/ProblemChanges.h"
#include "solvers/nonlinear/BonminProblem.h"

namespace qv {

/// The driver of Bonmin. Its options come from the QVoL text only: Bonmin's own bonmin.opt in the
/// working directory is never read.
class BonminSolver : public DefaultSolver {
 public:
  Ipopt::SmartPtr<BonminProblem> tminlp;
  /// Holds the options; each solve runs on a copy.
  Bonmin::BonminSetup bonminSetup;

  void solve() override;
  void buildSolverInstance() override;
  void setSolverOptions() override;

  /// Lists the instance on standard output.
  void dataEchoCheck();

 private:
  /// The result of a run whose verdict the library's status gives; `setup` is the run's.
  void writeResult(const Bonmin::Bab& bab, Bonmin::BonminSetup& setup);
  /// "The problem is unbounded" or "The problem is infeasible" where the run, and a second one
  /// where need be, prove it; empty where the library's status stands.
  std::optional<std::string_view> verdictOf(const Bonmin::Bab& bab);
  /// Ipopt follows a ray along which the objective improves, whether or not the problem has a
  /// point. Without the objective there is no such ray, and a second run tells whether it has;
  /// empty where the run ends without telling, and the first run's status stands.
  std::optional<bool> hasPointWithoutObjective();
  /// What Bonmin's word that the problem is infeasible proves: for a linear instance, what the
  /// check of linear verdicts makes of it (VerdictCheck.h), infeasible or unbounded; where it
  /// proves neither, none, once "other" is written with what is not proved and `words`. Bonmin's
  /// search counts where all integers have finite bounds, and so does its point `best`, which may
  /// be null.
  std::optional<Verdict> checkInfeasible(const double* best, std::string_view words);
  /// One run without objective, cut short: whether it found a point, kept in
  /// pointWithoutObjective_, or proved that there is none.
  std::optional<bool> feasibilityRun();
  /// For a linear integer instance, the verdict that its relaxation decides before any search
  /// for an optimum (VerdictCheck.h), with the runs without objective as the search for a point:
  /// Bonmin's search of one with an unbounded relaxation can go on without end. Written into the
  /// result; false where the search for an optimum is to decide.
  bool decidedBeforeSearch();
  /// Whether the instance has no objective, or a constant one, and an integer without a finite
  /// bound: then the search for an optimum is a search for a point, which may never end, and is
  /// bounded as one.
  bool searchesOnlyForPoint();
  /// For a linear instance, the record of changes: a variable that no row holds back is fixed
  /// where its cost pulls it to an infinite bound, and an integer one at its best value, as
  /// Bonmin's search never ends where an integer without a bound is left free to wander.
  void fixLoneVariables();
  /// Whether the run found a point, and, for a linear instance, one that meets the problem that
  /// the library took.
  bool foundPoint(const Bonmin::Bab& bab) const;

  /// For a linear instance, its problem and the changes made to it before the library sees it.
  std::optional<LinearProblem> linear_;
  std::unique_ptr<ProblemChanges> changes_;
  /// The point that the last run without objective found.
  std::optional<std::vector<double>> pointWithoutObjective_;
  /// The result for an instance that has no optimum.
  void writeVerdict(std::string_view description);
};

}  // namespace qv
