#pragma once

#include <CouenneExpression.hpp>
#include <CouenneProblem.hpp>
#include <memory>
#include <vector>

namespace qv {

class QVInstance;
class QVnLNode;

/// The Couenne expression of the tree below `root`, over the variables of `problem`, whose
/// variable j is the instance's variable j. Null when the tree holds a kind of node that Couenne
/// has no expression for (erf, E, if, allDiff): that node's token name and " NOT IMPLEMENTED!!"
/// are printed on a line of standard output. The tree may be of any depth; each min or max node
/// on the way down to a node doubles its share of the expression, as Couenne has no extrema.
/// A part without variables becomes the constant of its value; throws ErrorClass when that value
/// is not finite (the ln of 0, say).
std::unique_ptr<Couenne::expression> createCouenneExpression(const QVnLNode& root,
                                                             Couenne::CouenneProblem& problem);

/// Gives the empty `problem` the instance: a minimization, of the negated first objective for a
/// maximization, with one variable for each of the instance's and its constraints in order, but
/// for those without variables. Returns the constraints without variables whose constants lie
/// outside their bounds: the problem is infeasible if there are any.
///
/// Throws ErrorClass for an instance without objective and for a tree that Couenne cannot take.
std::vector<int> buildCouenneProblem(QVInstance& instance, Couenne::CouenneProblem& problem);

}  // namespace qv
