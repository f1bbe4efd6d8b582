/*
 * Turns the end of a branch-and-bound run into what the user is told, for two drivers that share
 * the library's codes. A run that returns leaves a code, which statusOf looks up in a constant
 * table holding one status per driver. A run that throws is handled by reportingLibraryFailures,
 * which wraps the step and replaces the library's own exceptions with this program's error. The
 * two functions share no state.
 */
#include "solvers/nonlinear/BranchAndBoundOutcome.h"

#include <BonTNLPSolver.hpp>
#include <CoinError.hpp>
#include <IpRegOptions.hpp>
#include <array>
#include <iostream>
#include <string>

#include "common/ErrorClass.h"
#include "solvers/DefaultSolver.h"

namespace qv {
namespace {

// One table row. The drivers can differ in verdict as well as in text: SUCCESS is locallyOptimal
// for Bonmin but optimal for Couenne.
struct Words {
  Bonmin::TMINLP::SolverReturn code;
  SolutionStatus bonmin;
  SolutionStatus couenne;
};

/// By code; the last for any other, USER_INTERRUPT among them.
constexpr std::array<Words, 6> kStatuses = {{
    {Bonmin::TMINLP::SUCCESS,
     {Verdict::locallyOptimal,
      "SUCCESS[BONMIN]: Algorithm terminated normally at a locally optimal point, satisfying the "
      "convergence tolerances."},
     {Verdict::optimal,
      "SUCCESS[COUENNE]: Algorithm terminated normally at a globally optimal point, satisfying "
      "the convergence tolerances."}},
    {Bonmin::TMINLP::INFEASIBLE,
     {Verdict::infeasible, "INFEASIBLE [BONMIN]: Problem may be infeasible."},
     {Verdict::infeasible, "INFEASIBLE [COUENNE]: Problem may be infeasible."}},
    {Bonmin::TMINLP::CONTINUOUS_UNBOUNDED,
     {Verdict::error,
      "CONTINUOUS_UNBOUNDED [BONMIN]: The continuous relaxation is unbounded, the MINLP may or "
      "may not be unbounded."},
     {Verdict::error,
      "CONTINUOUS_UNBOUNDED [COUENNE]: The continuous relaxation is unbounded, the MINLP may or "
      "may not be unbounded."}},
    {Bonmin::TMINLP::LIMIT_EXCEEDED,
     {Verdict::other,
      "LIMIT_EXCEEDED[BONMIN]: A resource limit was exceeded, we provide the current solution."},
     {Verdict::other,
      "LIMIT_EXCEEDED[COUENNE]: A resource limit was exceeded, we provide the current "
      "solution."}},
    {Bonmin::TMINLP::MINLP_ERROR,
     {Verdict::error, "MINLP_ERROR [BONMIN]: Algorithm stopped with unspecified error."},
     {Verdict::error, "MINLP_ERROR [COUENNE]: Algorithm stopped with unspecified error."}},
    {Bonmin::TMINLP::USER_INTERRUPT,
     {Verdict::other, "OTHER[BONMIN]: other unknown solution status from Bonmin solver"},
     {Verdict::other, "OTHER[COUENNE]: other unknown solution status from Couenne solver"}},
}};

}  // namespace

SolutionStatus statusOf(Bonmin::TMINLP::SolverReturn code, BranchAndBoundDriver driver) {
  // Starting from the last row means a code without a row still gets a status, never a null
  // pointer; a new row must therefore go before the last.
  const Words* words = &kStatuses.back();
  for (const Words& known : kStatuses) {
    if (known.code == code) words = &known;
  }
  return driver == BranchAndBoundDriver::bonmin ? words->bonmin : words->couenne;
}

// Handlers match by type, so anything else the step throws, std::bad_alloc for one, passes through
// unchanged.
void reportingLibraryFailures(BranchAndBoundDriver driver, const std::function<void()>& step) {
  const bool couenne = driver == BranchAndBoundDriver::couenne;
  try {
    step();
  } catch (Bonmin::TNLPSolver::UnsolvedError* error) {
    if (couenne) {
      error->writeDiffFiles("");
      error->printError(std::cerr);
    }
    // Thrown as a pointer, so this handler has to free it: after its last use above, and before
    // failWith leaves the function.
    delete error;
    failWith("Ipopt has failed to solve a problem");
  } catch (const CoinError& error) {  // OsiTMINLPInterface::SimpleError is one, too.
    failWith(error.className() + "::" + error.methodName() + '\n' + error.message());
  } catch (const Ipopt::OPTION_INVALID& error) {
    failWith("Ipopt exception : " + error.Message());
  } catch (int value) {
    // The extra line does not end the matter: 1 from Couenne still becomes "Couenne stopped with
    // the exception 1" below.
    if (couenne && value == 1) std::cout << "problem infeasible" << std::endl;
    throw ErrorClass(std::string(couenne ? "Couenne" : "Bonmin") + " stopped with the exception " +
                     std::to_string(value));
  }
}

}  // namespace qv
