#pragma once

// Diagnostic listings of an instance on standard output, one item a line.

namespace qv {

class QVInstance;

/// The header, the variables, the first objective and the bounds of the rows.
void echoInstance(QVInstance& instance);

/// The linear coefficients by columns, and the quadratic terms.
void echoCoefficients(QVInstance& instance);

}  // namespace qv
