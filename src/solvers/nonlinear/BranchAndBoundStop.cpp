#include "solvers/nonlinear/BranchAndBoundStop.h"

#include <BonCbc.hpp>

/// Bonmin's nonlinear solves stop when this is set, as its handler of SIGINT sets it; no header
/// declares it.
extern bool BonminAbortAll;  // NOLINT(readability-identifier-naming): Bonmin's name

namespace qv {

BranchAndBoundStop::BranchAndBoundStop(Bonmin::Bab& bab)
    : stop_([&bab] {
        bab.model().sayEventHappened();
        BonminAbortAll = true;
      }) {
  // Bonmin leaves it set after a stop, for every later search of the process.
  BonminAbortAll = false;
}

}  // namespace qv
