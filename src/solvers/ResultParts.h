#pragma once

#include <span>
#include <string>
#include <string_view>

// The parts of a result that all drivers fill alike. A driver reports one solution, number 0.

namespace qv {

class QVInstance;
class QVResult;

/// How a run ended, in the words of the result document.
struct SolutionStatus {
  std::string_view type;
  std::string_view description;

  bool operator==(const SolutionStatus&) const = default;
};

/// Stores the name and sizes of the instance and makes the solution. The rest needs this first.
void beginResult(QVResult& result, QVInstance& instance);

void setStatus(QVResult& result, SolutionStatus status);

/// Stores the values of the variables, and that of the first objective there if there is one.
void setPoint(QVResult& result, QVInstance& instance, std::span<const double> x);

void setReducedCosts(QVResult& result, std::span<const double> reducedCosts);

/// Gives the solution a warning if the instance has no variables.
void warnOfNoVariables(QVResult& result);

/// The first objective at x, as written: with its constant and whatever its sense.
double objectiveAt(QVInstance& instance, std::span<const double> x);

}  // namespace qv
