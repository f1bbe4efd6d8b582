#pragma once

#include <BonOsiTMINLPInterface.hpp>
#include <optional>
#include <span>
#include <vector>

namespace qv {

class BonminProblem;

/// What is known of a point called locally optimal that meets the problem but is not proved.
inline constexpr const char* kLocalOptimumNotProved =
    "the library called a point locally optimal that is not a KKT point of the problem with its "
    "integers fixed";

/// The point that proves x, a point of a branch-and-bound search, locally optimal: where the
/// local solver of `nlp`, whose problem is `problem`, started from x with the integer variables
/// fixed at their values, ends at a KKT point of the user's problem with those integers fixed (by
/// isKktPoint, with its multipliers), which is no worse than x within the tolerances. Empty where
/// it does not: then x is not known to be a local optimum. Leaves the bounds of `nlp` changed.
std::optional<std::vector<double>> provenLocalOptimum(Bonmin::OsiTMINLPInterface& nlp,
                                                      const BonminProblem& problem,
                                                      std::span<const double> x);

}  // namespace qv
