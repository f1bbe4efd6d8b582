#pragma once

#include <IpIpoptApplication.hpp>
#include <optional>
#include <string>

#include "solvers/DefaultSolver.h"
#include "solvers/Verdict.h"
#include "solvers/nonlinear/IpoptProblem.h"

namespace qv {

/// The driver of Ipopt. Every solve also reads "ipopt.opt" from the working directory, if it
/// exists.
///
/// Ipopt's claims are checked on the user's problem before they are written: "locallyOptimal"
/// needs a KKT point by the instance's own derivatives, "unbounded" a point that meets the
/// problem and, for a linear one, an improving ray; "infeasible" must not come with a point that
/// meets the problem, and of a linear one needs a Farkas certificate. A run whose claim fails the
/// check, or that fails, is run once more with Ipopt's conservative settings; what is still not
/// proved is "other", with what is known and Ipopt's words.
class IpoptSolver : public DefaultSolver {
 public:
  Ipopt::SmartPtr<IpoptProblem> nlp;
  Ipopt::SmartPtr<Ipopt::IpoptApplication> app;

  void solve() override;
  void buildSolverInstance() override;
  void setSolverOptions() override;

  /// Lists the instance on standard output.
  void dataEchoCheck();

 private:
  /// A run of the library, and what the checks make of it.
  struct Run {
    Ipopt::ApplicationReturnStatus returned;
    std::optional<IpoptEnding> ending;
    /// The status to report; `description` keeps the words.
    Verdict verdict = Verdict::other;
    std::string description;
    bool writesPoint = false;
    bool writesMultipliers = false;
    /// Whether the status says no more than the checks found.
    bool proved = false;
  };

  Run run();
  void judge(Run& run);
  /// For a linear instance whose relaxation has an improving ray, a point that meets the problem,
  /// found by Ipopt without the objective; empty where there is no ray or no such point.
  std::optional<std::vector<double>> pointAlongARay();
  /// Whether Ipopt's infeasibility stands: for a linear instance, a Farkas certificate proves
  /// it; of a nonlinear one, Ipopt's words say what it knows, that it may be infeasible.
  bool infeasibilityProved();
  void writeResult(const Run& run);
};

}  // namespace qv
