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
std::unique_ptr<Couenne::expression> createCouenneExpression(const QVnLNode& root,
                                                             Couenne::CouenneProblem& problem);

struct CouenneModel {
  /// A minimization, of the negated first objective for a maximization, with one variable for
  /// each of the instance's and its constraints in order, but for those without variables.
  std::unique_ptr<Couenne::CouenneProblem> problem;
  /// The constraints without variables whose constants lie outside their bounds: the problem is
  /// infeasible if there are any.
  std::vector<int> unmetRows;
};

/// The instance as a Couenne problem. Throws ErrorClass for an instance without objective and for
/// a tree that Couenne cannot take.
CouenneModel buildCouenneProblem(QVInstance& instance);

}  // namespace qv
