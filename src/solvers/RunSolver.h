#pragma once

#include <string>
#include <string_view>

namespace qv {

class QVInstance;

/// Solves the instance and returns the QVrL text of the result.
///
/// The name is searched, case-sensitively, for that of a solver; an empty name picks Clp, Cbc,
/// Ipopt or Bonmin by the content of the instance. `optionText` is a QVoL document or empty.
///
/// Throws ErrorClass: with a plain message when no solver can be chosen, and with a whole result
/// document of status "error" when the solver fails.
std::string runSolver(std::string solverName, std::string optionText, QVInstance* instance);

/// The library that runSolver would run, named as its authors write it ("SYMPHONY", "Cbc").
/// Throws ErrorClass as runSolver does when no solver can be chosen.
std::string_view solverLibrary(std::string solverName, QVInstance* instance);

}  // namespace qv
