#pragma once

#include <span>

// Whether a point is one of the problem: the one test, with the one tolerance, by which every
// driver judges the points that the libraries give and those it makes itself.
//
// A bound may be missed by kFeasibilityTolerance times the larger of 1 and the size of the bound,
// and a row's bound also by that times the row's largest coefficient, so that the miss is
// measured against the problem's data. It is never measured against the size of the point's
// terms: a point far out that misses a row of modest bounds is no point of the problem, however
// large its terms. Row activities are summed in extended precision, so that rounding adds no
// error that the tolerance would have to cover. An integer may miss a whole number by the
// tolerance.

namespace qv {

class QVInstance;
struct LinearProblem;

inline constexpr double kFeasibilityTolerance = 1e-6;

/// Whether `value` lies within [lower, upper], missing a finite bound by at most the tolerance
/// times max(1, |bound|, dataScale). A bound of QVDBL_MAX or beyond, either sign, is none; a value
/// that is not a finite number, or one beyond QVDBL_MAX, lies within no bounds.
bool isWithin(double value, double lower, double upper, double dataScale = 1);

/// Whether `value` is at a finite bound, within what isWithin allows there.
bool isAtBound(double value, double bound, double dataScale = 1);

/// How far x misses the problem at worst, in units of what the tolerance allows there: at most 1
/// where x meets the bounds, the rows and the integers, and infinite where x has the wrong size or
/// a value that is not a finite number.
double violationOf(const LinearProblem& problem, std::span<const double> x);
/// The same for an instance, with its integers' bounds narrowed to whole numbers; a row with a
/// nonlinear part takes the value that the instance evaluates, constant included.
double violationOf(QVInstance& instance, std::span<const double> x);

/// Whether x meets the problem: its violation is at most 1.
bool isFeasible(const LinearProblem& problem, std::span<const double> x);
bool isFeasible(QVInstance& instance, std::span<const double> x);

}  // namespace qv
