#pragma once

#include <optional>

#include "solvers/linear/LinearBackend.h"

// The libraries err at the edges (presolve, preprocessing, cuts, dependent rows), so what one
// claims is checked on the user's problem before it is written, after the record of changes has
// been undone. What the check does not find proved is "other", saying what was not proved.

namespace qv {

static constexpr SolutionStatus kOptimumNotProved{
    Verdict::other, "the library called a point optimal that does not meet the problem"};
static constexpr SolutionStatus kDualsNotProved{
    Verdict::other, "the library called a point optimal whose prices do not prove it"};
static constexpr SolutionStatus kUnboundedNotProved{
    Verdict::other, "the library called the problem unbounded without a point that meets it"};
static constexpr SolutionStatus kInfeasibleContradicted{
    Verdict::other, "the library called the problem infeasible at a point that meets it"};

/// The status that tells what a solution of the user's problem does not prove, or nothing
/// where it proves its own. An optimum's point must meet the bounds, rows and integers, and an
/// optimum of a continuous problem with prices must have dual feasible prices and reduced costs;
/// one without prices is "unbounded" where its relaxation has a ray that improves the objective
/// (found by Clp without presolve, and checked here);
/// "unbounded" needs a point that meets the problem (the library's ray is taken on trust);
/// "infeasible" must not come with a point that meets it; a point called "feasible" must be one.
std::optional<SolutionStatus> unprovedStatus(const LinearProblem& problem,
                                             const LinearSolution& solution);

/// Whether the prices and reduced costs of a solution of a continuous problem prove its point
/// optimal: the sign of each fits the bound that its value or activity is at, in the sense of the
/// objective.
bool areDualFeasible(const LinearProblem& problem, const LinearSolution& solution);

}  // namespace qv
