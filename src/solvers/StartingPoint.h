#pragma once

#include <span>

namespace qv {

class QVInstance;
class QVOption;

/// Gives each variable the point of its bounds that is nearest to `preferred`, then the initial
/// values of the options, which may be null.
///
/// Throws ErrorClass at an initial value for no variable or outside its bounds; x is a whole
/// starting point even then, with the initial values before the faulty one.
void fillStartingPoint(QVInstance& instance, const QVOption* options, double preferred,
                       std::span<double> x);

}  // namespace qv
