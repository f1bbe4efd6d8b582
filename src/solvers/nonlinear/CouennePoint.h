#pragma once

#include <BonOsiTMINLPInterface.hpp>
#include <optional>
#include <span>
#include <vector>

namespace qv {

class QVInstance;

/// x with each value moved into the bounds of its variable, which belong to the user: a value
/// beyond them, however near, is none the user can take.
std::vector<double> clipped(QVInstance& instance, std::vector<double> x);

/// The point to report of a Couenne search that ended at `best`. Couenne accepts points that miss
/// a row by as much as 1e-5 of its bound, at which the objective can be better than the optimum,
/// so the local solver of `nlp` starts from `best` with the integers fixed at their values. Its
/// point is taken when it meets the rows and bounds at least as well and, where `best` meets them
/// too, is no worse; otherwise `best` is. Either is clipped first.
std::vector<double> polishedPoint(Bonmin::OsiTMINLPInterface& nlp, QVInstance& instance,
                                  std::span<const double> best);

/// Whether a part of a row takes at x a value at Couenne's limits: a logarithm an argument within
/// Couenne's tolerance of 0, 1e-7, below which its relaxation of ln is none (and beyond 1e-50 its
/// ln stays ln 1e-50), or any part a value of 1e30 or more, beyond which Couenne's bounds do not
/// hold it.
bool meetsCouennesLimits(QVInstance& instance, std::span<const double> x);

/// Where the local solver of `nlp` ends from x with the integer variables fixed at their values,
/// where it proves that point optimal; none otherwise. Its multipliers stay in `nlp`.
std::optional<std::vector<double>> localOptimumWithIntegersFixed(Bonmin::OsiTMINLPInterface& nlp,
                                                                 QVInstance& instance,
                                                                 std::span<const double> x);

/// Where the local solver of `nlp` ends from `start`, whether or not it calls that an optimum;
/// none when it fails. Along a ray that lowers the objective it ends far out.
std::optional<std::vector<double>> localPointFrom(Bonmin::OsiTMINLPInterface& nlp,
                                                  QVInstance& instance,
                                                  std::span<const double> start);

}  // namespace qv
