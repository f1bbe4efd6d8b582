/*
 * Turns a requested name into an entry of a fixed table and runs the driver that the entry makes.
 * The two queries look names up through the same chosenSolver as runSolver, so they agree with it
 * on the match. runSolver fills the fields of a new driver before it builds, sets options and
 * solves, in that order.
 */
#include "solvers/RunSolver.h"

#include <memory>
#include <string_view>
#include <utility>

#include "common/ErrorClass.h"
#include "solvers/InstanceTraits.h"
#include "solvers/linear/VarnexSolver.h"
#include "solvers/nonlinear/BonminSolver.h"
#include "solvers/nonlinear/CouenneSolver.h"
#include "solvers/nonlinear/IpoptSolver.h"

namespace qv {
namespace {

template <class Driver>
std::unique_ptr<DefaultSolver> make() {
  return std::make_unique<Driver>();
}

struct KnownSolver {
  std::string_view name;
  std::string_view title;
  /// Null for a solver that this program does not have.
  std::unique_ptr<DefaultSolver> (*makeDriver)();
  /// Whether its driver takes other settings for SolveApproach::conservative.
  bool conservative = false;
};

/// The first whose name occurs in the requested one is taken.
constexpr KnownSolver kSolvers[] = {
    {"ipopt", "Ipopt", make<IpoptSolver>, true},
    {"lindo", "Lindo", nullptr},
    {"clp", "Clp", make<VarnexSolver>, true},
    {"cplex", "Cplex", nullptr},
    {"glpk", "GLPK", nullptr},
    {"dylp", "DyLP", make<VarnexSolver>},
    {"symphony", "SYMPHONY", make<VarnexSolver>},
    {"knitro", "Knitro", nullptr},
    {"vol", "Vol", make<VarnexSolver>},
    {"bonmin", "Bonmin", make<BonminSolver>, true},
    {"couenne", "Couenne", make<CouenneSolver>, true},
    {"cbc", "Cbc", make<VarnexSolver>, true},
};

std::string solverFor(QVInstance* instance) {
  if (!instance) throw ErrorClass("there was a NULL instance sent to buildSolver");
  if (hasIntegers(*instance)) return isNonlinear(*instance) ? "bonmin" : "cbc";
  return isNonlinear(*instance) ? "ipopt" : "clp";
}

/// An empty name becomes that of the solver that suits the instance.
const KnownSolver& chosenSolver(std::string& solverName, QVInstance* instance) {
  // The choice is written back and goes through the same search, so each name that solverFor
  // returns must be in the table. With a name given, the instance is not looked at and may be
  // null.
  if (solverName.empty()) solverName = solverFor(instance);
  // Table order decides, not the order within the request: "cbc or clp" takes Clp, whose entry
  // comes first.
  for (const KnownSolver& solver : kSolvers) {
    if (solverName.find(solver.name) == std::string::npos) continue;
    // A match without a driver ends the search, so "cplex cbc" throws instead of falling through
    // to Cbc.
    if (!solver.makeDriver) {
      throw ErrorClass("the " + std::string(solver.title) + " solver requested is not present");
    }
    return solver;
  }
  throw ErrorClass("solver type " + solverName + " is not supported");
}

}  // namespace

std::string_view solverLibrary(std::string solverName, QVInstance* instance) {
  return chosenSolver(solverName, instance).title;
}

bool hasConservativeSettings(std::string solverName) {
  // The empty name is answered first, because chosenSolver would throw on it with a null instance.
  return solverName.empty() || chosenSolver(solverName, nullptr).conservative;
}

std::string runSolver(std::string solverName, std::string optionText, QVInstance* instance,
                      SolveApproach approach) {
  const KnownSolver& solver = chosenSolver(solverName, instance);
  const std::unique_ptr<DefaultSolver> driver = solver.makeDriver();
  // The driver gets the table's name, not the request. Several entries share one driver class, and
  // this tells them apart.
  driver->solverName = solver.name;
  driver->conservative = approach == SolveApproach::conservative;
  driver->instance = instance;
  driver->optionText = std::move(optionText);
  driver->buildSolverInstance();
  driver->setSolverOptions();
  driver->solve();
  return std::move(driver->resultText);
}

}  // namespace qv
