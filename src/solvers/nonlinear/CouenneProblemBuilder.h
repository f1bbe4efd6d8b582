#pragma once

#include <CouenneExpression.hpp>
#include <CouenneProblem.hpp>
#include <memory>
#include <vector>

namespace qv {

class QVInstance;
class QVnLNode;

/// The Couenne expression of the tree below `root`, over the variables of `problem`, whose
/// variable j is the instance's variable j. The tree may be of any depth. A part without
/// variables becomes the constant of the instance's own value of it.
///
/// Throws ErrorClass, saying why, for a tree that Couenne cannot take: one with a node that
/// Couenne has no expression for (erf, E, if, allDiff; the token name and " NOT IMPLEMENTED!!"
/// are also printed on a line of standard output), with min or max, which have no derivatives
/// for Couenne's local solver, with a part without variables whose value is not finite (the ln
/// of 0, say), or with a power of a constant that is not positive to a variable exponent.
std::unique_ptr<Couenne::expression> createCouenneExpression(QVnLNode& root,
                                                             Couenne::CouenneProblem& problem);

/// Gives the empty `problem` the instance: a minimization, of the negated first objective for a
/// maximization, with one variable for each of the instance's and its constraints in order, but
/// for those whose bodies are constant. Returns the constraints whose constant bodies lie outside
/// their bounds: the problem is infeasible if there are any. Without `withObjective`, the
/// objective is 0.
///
/// Throws ErrorClass for an instance without objective and for a tree that Couenne cannot take.
std::vector<int> buildCouenneProblem(QVInstance& instance, Couenne::CouenneProblem& problem,
                                     bool withObjective = true);

}  // namespace qv
