#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "solvers/linear/LinearBackend.h"

// The libraries err at the edges (presolve, preprocessing, cuts, scaling, dependent rows, tiny
// costs), so what one claims is proved on the user's problem before it is written, after the
// record of changes has been undone, here and nowhere else:
//
// - "optimal" of a continuous problem: the point meets the problem (Feasibility.h), and its prices
//   are dual feasible and close the gap between the primal and the dual objective;
// - "optimal" without such prices or of an integer program: the point meets the problem and
//   reaches the optimum of the relaxation with the integers fixed at the point, as Clp proves it
//   with such prices; a point whose relaxation has an improving ray proves the problem unbounded
//   instead;
// - "unbounded": a point that meets the problem and an improving ray of the relaxation, both
//   checked (with rational data an integer program then has integer points as far out as it
//   likes);
// - "infeasible" of a continuous problem: a Farkas certificate, checked on the data: of a row
//   alone, of Clp's dual ray, or of the prices of the least infeasibility; of an integer program:
//   the relaxation's certificate, an equality row whose integer terms cannot meet its right
//   side, or a search that agrees, and never a point that meets it, such as one that Clp finds
//   with the integers fixed at a point of the relaxation, rounded.
//
// What the check does not find proved is "other", saying what was not proved; it takes a point
// that it finds (of the problem, or of its relaxation) into the solution.

namespace qv {

static constexpr SolutionStatus kOptimumNotProved{
    Verdict::other, "the library called a point optimal that does not meet the problem"};
static constexpr SolutionStatus kDualsNotProved{
    Verdict::other, "the library called a point optimal whose prices do not prove it"};
static constexpr SolutionStatus kUnboundedNotProved{
    Verdict::other, "the library called the problem unbounded without a point that meets it"};
static constexpr SolutionStatus kRayNotProved{
    Verdict::other, "the library called the problem unbounded, but it has no improving ray"};
static constexpr SolutionStatus kInfeasibleContradicted{
    Verdict::other, "the library called the problem infeasible at a point that meets it"};
static constexpr SolutionStatus kInfeasibleNotProved{
    Verdict::other, "the library called the problem infeasible without a proof"};

/// A library's search for a point of the user's problem, the second look that a verdict of an
/// integer program can rest on. One that finds nothing and proves nothing serves where a library
/// has none.
using PointSearch = std::function<PointSearchResult()>;

/// Proves the verdict of a solution of the user's problem, as above, and tells what it does not
/// prove, or nothing where it proves its own. Where the proof gives a better verdict (an optimum
/// of a problem with an improving ray is unbounded; a point found for an integer program whose
/// relaxation is unbounded proves it unbounded), the solution takes it, with the point.
std::optional<SolutionStatus> unprovedStatus(const LinearProblem& problem, LinearSolution& solution,
                                             const PointSearch& search);

/// Whether the continuous relaxation of a problem has an improving ray, confirmed by this check:
/// a column alone, Clp's ray from its primal simplex without presolve, or where Clp calls the
/// relaxation optimal, a column whose rate, small enough to pass for 0, pulls it to an infinite
/// bound, with the rows that it moves mended by others. Only a column without a bound on one
/// side can make a ray, so a problem whose columns are all boxed takes no solve.
bool hasImprovingRay(const LinearProblem& problem);

/// Whether Clp proves the continuous relaxation infeasible by a certificate that this check
/// confirms: the ray of its dual simplex without presolve, or the prices of the least
/// infeasibility.
bool hasFarkasCertificate(const LinearProblem& problem);

/// Whether the prices and reduced costs of a solution of a continuous problem prove its point
/// optimal: the sign of each fits the bound that its value or activity is at, in the sense of the
/// objective.
bool areDualFeasible(const LinearProblem& problem, const LinearSolution& solution);

/// Whether a solution of a continuous problem has prices that are dual feasible and close the gap
/// between the primal and the dual objective at its point.
bool pricesProveOptimum(const LinearProblem& problem, const LinearSolution& solution);

/// Whether an equality row with only integer columns and whole coefficients has a right side
/// that no integer point meets, as the greatest common divisor of its coefficients does not
/// divide it (2 x - 2 y = 1). Libraries search such a problem without end.
bool hasIndivisibleIntegerRow(const LinearProblem& problem);

/// Whether the data prove the problem infeasible before any library solves it: by its bounds, a
/// Farkas certificate of its relaxation, or an equality row of integers without an integer point.
bool isProvedInfeasible(const LinearProblem& problem);

/// The verdict on an integer program that needs no search for an optimum, or nothing: infeasible
/// where its relaxation is, by its bounds or a certificate, or where an equality row has no integer
/// point; where its relaxation has an improving ray, as verdictOfUnboundedRelaxation decides with
/// the library's search for a point, which takes its point into the solution. The libraries'
/// searches for an optimum can search without end on such a program (SYMPHONY's, with a cost of
/// 3e-6), fail an assertion in their probing (Cbc's and SYMPHONY's), or call it infeasible.
std::optional<SolutionStatus> integerVerdictBeforeSearch(const LinearProblem& problem,
                                                         LinearSolution& solution,
                                                         const PointSearch& search);

/// The verdict on an integer program whose relaxation is unbounded: with rational data it is
/// unbounded if and only if it has a point. The solution's own point counts where it meets the
/// problem; otherwise the search decides, and what it leaves open is "other".
SolutionStatus verdictOfUnboundedRelaxation(const LinearProblem& problem, LinearSolution& solution,
                                            const PointSearch& search);

}  // namespace qv
