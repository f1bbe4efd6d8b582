#pragma once

#include <span>
#include <string>
#include <string_view>

#include "solvers/Verdict.h"

// The parts of a result that all drivers fill alike. A driver reports one solution, number 0.

namespace qv {

class QVInstance;
class QVResult;

/// Stores the name and sizes of the instance and makes the solution. The rest needs this first.
void beginResult(QVResult& result, QVInstance& instance);

/// Writes the verdict as the status type of the solution, with its description.
void setStatus(QVResult& result, SolutionStatus status);

/// Stores the values of the variables, and that of the first objective there if there is one.
void setPoint(QVResult& result, QVInstance& instance, std::span<const double> x);

void setReducedCosts(QVResult& result, std::span<const double> reducedCosts);

/// Gives the solution a warning if the instance has no variables.
void warnOfNoVariables(QVResult& result);

/// The first objective at x, as written: with its constant and whatever its sense.
double objectiveAt(QVInstance& instance, std::span<const double> x);

}  // namespace qv
