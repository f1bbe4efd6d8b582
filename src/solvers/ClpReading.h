#pragma once

#include <OsiClpSolverInterface.hpp>

#include "solvers/LinearBackend.h"

// How Clp's verdicts read, for Clp and for Cbc, which solves linear programs and relaxations with
// it.

namespace qv {

/// The status of Clp's last solve, from its own codes (ClpModel::problemStatus and
/// secondaryStatus), and from the Osi limits only where those codes leave it open.
SolutionStatus clpStatus(const OsiClpSolverInterface& solver);

/// What Clp's last solve found: status, values, prices and, at an optimum, the basis. Clp's dual
/// simplex can call an unbounded problem with free columns primal infeasible; such a verdict is
/// checked by the primal simplex, on a copy, from where the dual one stopped, whose answer counts
/// where it proves the problem feasible or unbounded.
LinearSolution clpSolution(const OsiClpSolverInterface& solver);

}  // namespace qv
