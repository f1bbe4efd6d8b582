/*
 * Runs a solver's work in three stages, build, options and solve, and turns whatever a stage
 * throws into an ErrorClass that carries a written result. A later stage first calls for the
 * earlier ones whose flags are not set. Each stage empties result before its own work, so nothing
 * from the stage before shows in it.
 */
#include "solvers/DefaultSolver.h"

#include <CoinError.hpp>
#include <IpException.hpp>
#include <csignal>
#include <exception>
#include <iostream>

#include "common/ErrorClass.h"
#include "common/SignalDisposition.h"
#include "option/QVOption.h"
#include "solvers/InterruptionWatch.h"

namespace qv {

// Rethrows the exception being handled to sort it by type, so it may only be called while a
// handler is active; otherwise the bare throw terminates the program.
std::string currentErrorMessage() {
  try {
    throw;
  } catch (const ErrorClass& error) {
    return error.message;
  } catch (const CoinError& error) {
    return "Varnex Solver Error: " + error.message() + "\n see method " + error.methodName() +
           " in class " + error.className();
  } catch (const Ipopt::IpoptException& error) {
    return error.Message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "the solver library failed with an unknown exception";
  }
}

void failWith(const std::string& report) {
  std::cerr << report << std::endl;
  throw ErrorClass(report);
}

void DefaultSolver::runStage(OnFailure onFailure, const Work& work) {
  try {
    work();
  } catch (...) {
    if (onFailure == OnFailure::announce) std::cout << "THERE IS AN ERROR" << std::endl;
    result.setGeneralMessage(currentErrorMessage());
    result.setGeneralStatusType("error");
    resultText = qvrlWriter_.writeQVrL(&result);
    throw ErrorClass(resultText);
  }
}

void DefaultSolver::buildStage(OnFailure onFailure, const Work& work) {
  result = {};
  // Both flags fall before the work and instanceBuilt rises only after it succeeds, so a failed
  // build is tried again by the next stage, and a rebuild needs its options set anew.
  instanceBuilt = optionsSet = false;
  runStage(onFailure, [&] {
    // An instance already present wins over the text, which is parsed only once.
    if (!instance) {
      if (instanceText.empty()) throw ErrorClass("there is no instance");
      instance = qvilReader_.readQViL(instanceText);
    }
    work();
  });
  instanceBuilt = true;
}

void DefaultSolver::optionStage(const Work& work) {
  if (!instanceBuilt) buildSolverInstance();
  result = {};
  // Set after the build, which clears it, and before the work, so solveStage does not repeat an
  // option stage that failed.
  optionsSet = true;
  runStage(OnFailure::announce, [&] {
    if (!options && !optionText.empty()) options = qvolReader_.readQVoL(optionText);
    work();
  });
}

void DefaultSolver::solveStage(const Work& work) {
  if (!instanceBuilt) buildSolverInstance();
  if (!optionsSet) setSolverOptions();
  result = {};
  runStage(OnFailure::staySilent, [&] {
    // Bonmin and SYMPHONY leave their handlers for Ctrl-C behind, pointing at what they have
    // freed. No handler sees a Ctrl-C during the solve: the watch takes it.
    const SignalDisposition interruptsAsTheyWere(SIGINT);
    const InterruptionWatch watch;
    work();
    // Written inside the stage, so a failure to write is reported like one of the solve.
    resultText = qvrlWriter_.writeQVrL(&result);
  });
}

bool DefaultSolver::hasSolverOptions() const {
  return options && options->getNumberOfSolverOptions() > 0;
}

std::vector<const SolverOption*> DefaultSolver::solverOptionsFor(std::string_view solver) const {
  if (!hasSolverOptions()) return {};
  return options->getSolverOptions(solver, true);
}

}  // namespace qv
