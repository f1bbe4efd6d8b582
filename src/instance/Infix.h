#pragma once

#include <string>

#include "instance/QVnLNode.h"

namespace qv {

/// Appends the expression in readable algebra, such as ((x_0)^2 + (3*x_1)). Throws ErrorClass for
/// an allDiff node and for a node with the wrong number of operands.
void appendInfix(std::string& text, const QVnLNode& root);

}  // namespace qv
