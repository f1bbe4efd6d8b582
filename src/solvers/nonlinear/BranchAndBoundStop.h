#pragma once

#include "solvers/InterruptionWatch.h"

namespace Bonmin {
class Bab;
}

namespace qv {

/// While it lives, a Ctrl-C stops the branch-and-bound of Bonmin, or Couenne's, which is one, as
/// their own handlers of SIGINT do: the search at its next node, and every nonlinear solve at
/// once.
class BranchAndBoundStop {
 public:
  explicit BranchAndBoundStop(Bonmin::Bab& bab);

 private:
  StopOnInterrupt stop_;
};

}  // namespace qv
