#pragma once

#include <BonOsiTMINLPInterface.hpp>
#include <span>
#include <vector>

namespace qv {

class QVInstance;

/// The point to report of a Couenne search that ended at `best`. Couenne accepts points that miss
/// a row by as much as 1e-5 of its bound, at which the objective can be better than the optimum,
/// so the local solver of `nlp` starts from `best` with the integers fixed at their values. Its
/// point is taken when it meets the rows and bounds at least as well and, where `best` meets them
/// too, is no worse; otherwise `best` is.
std::vector<double> polishedPoint(Bonmin::OsiTMINLPInterface& nlp, QVInstance& instance,
                                  std::span<const double> best);

}  // namespace qv
