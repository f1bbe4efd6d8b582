#pragma once

#include <string>
#include <string_view>

namespace qv {

class QVInstance;

/// How a library is to solve: with the settings that the options give it, or with its
/// conservative ones from the start, as for a second run after the first ended abnormally.
enum class SolveApproach { asGiven, conservative };

/// Solves the instance and returns the QVrL text of the result.
///
/// The name is searched, case-sensitively, for that of a solver; an empty name picks Clp, Cbc,
/// Ipopt or Bonmin by the content of the instance. `optionText` is a QVoL document or empty.
///
/// Throws ErrorClass: with a plain message when no solver can be chosen, and with a whole result
/// document of status "error" when the solver fails.
std::string runSolver(std::string solverName, std::string optionText, QVInstance* instance,
                      SolveApproach approach = SolveApproach::asGiven);

/// Whether the solver that runSolver would run has conservative settings, so that
/// SolveApproach::conservative runs it otherwise than SolveApproach::asGiven. The solvers that an
/// empty name picks all have them.
bool hasConservativeSettings(std::string solverName);

/// The library that runSolver would run, named as its authors write it ("SYMPHONY", "Cbc").
/// Throws ErrorClass as runSolver does when no solver can be chosen.
std::string_view solverLibrary(std::string solverName, QVInstance* instance);

}  // namespace qv
