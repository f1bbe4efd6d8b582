#pragma once

#include <span>

namespace qv {

class QVInstance;

/// A point of a continuous problem with the multipliers of its rows, in the convention of Ipopt
/// for the minimization of F: grad F + J' lambda = z, where z, the multipliers of the bounds, is
/// positive only at a lower bound and negative only at an upper one, and lambda is positive only
/// at an upper row bound and negative only at a lower one.
struct MultipliedPoint {
  std::span<const double> x;
  std::span<const double> rowMultipliers;
};

/// The bounds of the variables the point is checked against: the instance's, or those of a
/// problem that fixes some of them.
struct VariableBounds {
  std::span<const double> lower;
  std::span<const double> upper;
};

/// Whether the point is a KKT point of the problem of minimizing `sign` times the first objective
/// of the instance within `bounds` and the bounds of its rows, by the instance's own derivatives:
/// it meets the problem; the multipliers of the bounds, which stationarity leaves, and those of
/// the rows have the signs of the bounds that they can push against; and the complementarity
/// gap (the sum of each multiplier times the distance to its bound) is small beside the
/// objective. The tolerances are relative to the terms that make each quantity.
bool isKktPoint(QVInstance& instance, VariableBounds bounds, const MultipliedPoint& point,
                double sign);

}  // namespace qv
