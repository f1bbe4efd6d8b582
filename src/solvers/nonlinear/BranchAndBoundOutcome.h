#pragma once

#include <BonTMINLP.hpp>
#include <functional>

#include "solvers/ResultParts.h"

// What the two drivers that run Bonmin's branch-and-bound, Bonmin's and Couenne's, make of its
// end: each in words of its own.

namespace qv {

enum class BranchAndBoundDriver { bonmin, couenne };

/// How the search ended, by the code that the adapter's finalize_solution received. Couenne's
/// search ends with SUCCESS only where it has closed the gap, which proves the global optimum
/// within its tolerances; Bonmin's proves a local one.
SolutionStatus statusOf(Bonmin::TMINLP::SolverReturn code, BranchAndBoundDriver driver);

/// Runs a step of the library and turns what it throws of its own into ErrorClass, whose message
/// also goes to standard error: Ipopt's failure to solve a problem ("Ipopt has failed to solve a
/// problem"; Couenne's driver also writes the files of the problem and prints Ipopt's error), a
/// CoinError (its class and method, then its message), an option that Ipopt refuses, and the
/// numbers that the libraries throw (Couenne's driver prints "problem infeasible" for 1).
void reportingLibraryFailures(BranchAndBoundDriver driver, const std::function<void()>& step);

}  // namespace qv
