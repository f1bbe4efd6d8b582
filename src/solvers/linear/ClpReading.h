#pragma once

#include <OsiClpSolverInterface.hpp>

#include "solvers/linear/LinearBackend.h"

// How Clp's verdicts read, for Clp and for Cbc, which solves linear programs and relaxations with
// it.

namespace qv {

/// The status of Clp's last solve, from its own codes (ClpModel::problemStatus and
/// secondaryStatus), and from the Osi limits only where those codes leave it open.
SolutionStatus clpStatus(const OsiClpSolverInterface& solver);

/// What Clp's last solve found: status, values, prices and, at an optimum, the basis. Clp's
/// presolve can end a problem without cost with more basic columns and rows than rows; a second
/// look by the primal simplex without presolve, on a copy, from where the solve stopped, gives a
/// basis.
LinearSolution clpSolution(const OsiClpSolverInterface& solver);

/// Has the simplex stop at its next iteration once the user has asked with Ctrl-C that the solve
/// stop; Clp then tells that it was stopped. Copies of the solver stop alike.
void stopOnInterrupt(OsiClpSolverInterface& solver);
/// Has Clp solve without its presolve and scaling, by the primal simplex, from now on; false where
/// it did so already. Clp's presolve can call an unbounded problem optimal, with reduced costs
/// that are not dual feasible, its dual simplex can call a problem unbounded before it has a
/// point, and its scaling of a badly scaled row can call a problem with points infeasible.
bool useConservativeSettings(OsiClpSolverInterface& solver);

}  // namespace qv
