#pragma once

#include <BonBonminSetup.hpp>
#include <BonCbc.hpp>
#include <optional>

#include "solvers/BonminProblem.h"
#include "solvers/DefaultSolver.h"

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
  void writeResult(const Bonmin::Bab& bab);
  /// Ipopt follows a ray along which the objective improves, whether or not the problem has a
  /// point. Without the objective there is no such ray, and a second run tells whether it has;
  /// empty where the run ends without telling, and the first run's status stands.
  std::optional<bool> hasPointWithoutObjective();
  /// The result for an instance that has no optimum.
  void writeVerdict(std::string_view description);
};

}  // namespace qv
