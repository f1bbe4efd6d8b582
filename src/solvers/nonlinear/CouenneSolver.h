#pragma once

#include <BonCouenneSetup.hpp>
#include <BonTMINLP.hpp>
#include <CouenneBab.hpp>
#include <CouenneProblem.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "solvers/DefaultSolver.h"

namespace qv {

/// The driver of Couenne, the global solver: the instance goes to the library as expressions
/// (CouenneProblemBuilder.h), and Couenne's branch-and-bound runs on them, with Bonmin's adapter
/// for its local solves. Couenne reads couenne.opt from the working directory on every solve.
class CouenneSolver : public DefaultSolver {
 public:
  void solve() override;
  void buildSolverInstance() override;
  void setSolverOptions() override;

 private:
  /// `bab` is the search, if one ran, and `nlp` its local solver.
  void writeResult(Bonmin::TMINLP::SolverReturn code, const Couenne::CouenneBab* bab = nullptr,
                   Bonmin::OsiTMINLPInterface* nlp = nullptr);

  /// Whether the optimum at `point` of a linear instance is proved as every library's is
  /// (VerdictCheck.h): Couenne's tolerances pass a point that misses a row of tiny coefficients,
  /// and an optimum along a ray of tiny cost. Where it is not, writes what is known instead.
  bool provesLinearOptimum(const std::vector<double>& point);

  /// Whether the instance is a linear program that its data prove infeasible (VerdictCheck.h's
  /// isProvedInfeasible), before Couenne runs.
  bool isLinearAndProvedInfeasible();

  /// Whether the instance is a linear integer program whose relaxation is unbounded. Cbc, in
  /// Couenne's search of one, fails an assertion on the integers of a point far out, which ends
  /// the process; and the search proves nothing of such a problem.
  bool hasUnboundedLinearRelaxation(Couenne::CouenneSetup& setup);

  /// For a linear integer program, whether it has a point, by a search without its objective;
  /// empty where the search ends without telling.
  std::optional<bool> hasPointWithoutObjective();

  /// Without branching objects (a continuous linear problem) the search ends by copying the
  /// local solver's point, and fails where that solver has none, as where Ipopt failed on rows
  /// that depend on each other. Gives it the starting point then.
  void keepLocalPoint(Bonmin::OsiTMINLPInterface& nlp);

  /// Couenne calls some problems infeasible whose points it has met: its bound tightening
  /// overflows on one without a finite optimum (min -x^2), as in its set-up. Looks among the
  /// points that the run left, those of the search `bab` if it ran, and at the local solver's
  /// from the starting point, for one that meets the problem; with one, writes what is known
  /// instead of "infeasible" and returns true.
  bool disprovesInfeasibility(Couenne::CouenneProblem& problem, Couenne::CouenneSetup& setup,
                              const Couenne::CouenneBab* bab);

  /// Made by the build for the first solve. Couenne changes the problem that it solves, so a
  /// later solve makes another.
  std::unique_ptr<Couenne::CouenneProblem> couenneProblem_;
  /// Constraints that no point meets, which the problem leaves out.
  std::vector<int> unmetRows_;
  /// Holds the options; each solve runs on a copy, released with everything else of the solve.
  Couenne::CouenneSetup couenneSetup_;
};

}  // namespace qv
