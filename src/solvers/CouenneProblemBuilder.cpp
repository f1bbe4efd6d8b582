#include "solvers/CouenneProblemBuilder.h"

#include <CouenneExprAbs.hpp>
#include <CouenneExprClone.hpp>
#include <CouenneExprConst.hpp>
#include <CouenneExprCos.hpp>
#include <CouenneExprDiv.hpp>
#include <CouenneExprExp.hpp>
#include <CouenneExprGroup.hpp>
#include <CouenneExprInv.hpp>
#include <CouenneExprLog.hpp>
#include <CouenneExprMul.hpp>
#include <CouenneExprOpp.hpp>
#include <CouenneExprPow.hpp>
#include <CouenneExprSin.hpp>
#include <CouenneExprSub.hpp>
#include <CouenneExprSum.hpp>
#include <CouennePrecisions.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "common/ErrorClass.h"
#include "instance/NonlinearRows.h"
#include "instance/QVInstance.h"
#include "instance/Traversal.h"
#include "solvers/InstanceTraits.h"

namespace qv {
namespace {

using Couenne::expression;
using Expression = std::unique_ptr<expression>;
using LinearTerms = Couenne::exprGroup::lincoeff;

/// An argument list as Couenne's operators take it: an array that the operator owns.
expression** argumentList(std::span<Expression> arguments) {
  auto** list = new expression*[arguments.size()];
  for (std::size_t k = 0; k < arguments.size(); ++k) list[k] = arguments[k].release();
  return list;
}

Expression constant(double value) { return std::make_unique<Couenne::exprConst>(value); }

bool isConstant(const Expression& made) { return made->Type() == Couenne::CONST; }

Expression variableOf(const QVnLNodeVariable& node, Couenne::CouenneProblem& problem) {
  if (node.coef == 0) return constant(0);
  auto variable = std::make_unique<Couenne::exprClone>(problem.Var(node.idx));
  if (node.coef == 1) return variable;
  if (node.coef == -1) return std::make_unique<Couenne::exprOpp>(variable.release());
  return std::make_unique<Couenne::exprMul>(constant(node.coef).release(), variable.release());
}

/// The kinds that take any number of children: none gives `empty`, one gives that child itself.
template <class Operator>
Expression overAll(std::span<Expression> arguments, double empty) {
  if (arguments.empty()) return constant(empty);
  if (arguments.size() == 1) return std::move(arguments[0]);
  return std::make_unique<Operator>(argumentList(arguments), static_cast<int>(arguments.size()));
}

template <class Operator>
Expression unary(std::span<Expression> arguments) {
  return std::make_unique<Operator>(arguments[0].release());
}

template <class Operator>
Expression binary(std::span<Expression> arguments) {
  return std::make_unique<Operator>(arguments[0].release(), arguments[1].release());
}

/// The value of an expression without variables, as a constant. Couenne's reformulation takes
/// an operator of constants for one of variables: the bound tightening of log 2 would write
/// before the bounds of the variables. Throws ErrorClass when the value is not finite.
Expression constantOf(expression& made) {
  const double value = made();
  if (!std::isfinite(value)) {
    throw ErrorClass("a part of it without variables has the value " + std::to_string(value));
  }
  return constant(value);
}

/// The expression of a node whose children's expressions are `arguments`; null for a kind that
/// Couenne has none for.
Expression expressionOf(const QVnLNode& node, std::span<Expression> arguments) {
  using Couenne::exprConst;
  switch (node.nodeCode) {
    case NodeCode::plus:
      return binary<Couenne::exprSum>(arguments);
    case NodeCode::sum:
      return overAll<Couenne::exprSum>(arguments, 0);
    case NodeCode::minus:
      return binary<Couenne::exprSub>(arguments);
    case NodeCode::negate:
      return unary<Couenne::exprOpp>(arguments);
    case NodeCode::times:
      return binary<Couenne::exprMul>(arguments);
    case NodeCode::divide:
      if (isConstant(arguments[0])) {
        return std::make_unique<Couenne::exprMul>(arguments[0].release(),
                                                  new Couenne::exprInv(arguments[1].release()));
      }
      return binary<Couenne::exprDiv>(arguments);
    case NodeCode::power: {
      // A variable exponent: x^y = exp(y log x), as Couenne's reformulation makes it.
      if (isConstant(arguments[1])) return binary<Couenne::exprPow>(arguments);
      const bool constantBase = isConstant(arguments[0]);
      Expression logarithm = unary<Couenne::exprLog>(arguments.first(1));
      if (constantBase) logarithm = constantOf(*logarithm);
      return std::make_unique<Couenne::exprExp>(
          new Couenne::exprMul(logarithm.release(), arguments[1].release()));
    }
    case NodeCode::product:
      return overAll<Couenne::exprMul>(arguments, 1);
    case NodeCode::abs:
      return unary<Couenne::exprAbs>(arguments);
    case NodeCode::square:
      return std::make_unique<Couenne::exprPow>(arguments[0].release(), new exprConst(2));
    case NodeCode::sqrt:
      return std::make_unique<Couenne::exprPow>(arguments[0].release(), new exprConst(0.5));
    case NodeCode::ln:
      return unary<Couenne::exprLog>(arguments);
    case NodeCode::exp:
      return unary<Couenne::exprExp>(arguments);
    case NodeCode::sin:
      return unary<Couenne::exprSin>(arguments);
    case NodeCode::cos:
      return unary<Couenne::exprCos>(arguments);
    case NodeCode::number:
      return constant(asNumber(node)->value);
    case NodeCode::pi:
      return constant(2 * std::asin(1.0));
    default:
      return nullptr;
  }
}

/// The extremum of `count` children of a min or max node from `first` on: max(a, b) is
/// (a + b + |a - b|) / 2 and min(a, b) is (a + b - |a - b|) / 2, over halves of the children in
/// turn. Couenne's own min and max have no relaxation, and take their arguments in another form.
/// Each half is translated twice, as Couenne's copies of an expression are only as good as their
/// domain: a tree of k nested extrema is 2^k times as large.
Expression extremumOf(const QVnLNode& node, unsigned first, unsigned count,
                      Couenne::CouenneProblem& problem) {
  if (count == 0) return constant(0);
  if (count == 1) return createCouenneExpression(node.child(first), problem);
  const unsigned half = count / 2;
  std::array<Expression, 4> sides;
  for (unsigned k = 0; k < sides.size(); ++k) {
    sides[k] = k % 2 == 0 ? extremumOf(node, first, half, problem)
                          : extremumOf(node, first + half, count - half, problem);
    if (!sides[k]) return nullptr;
  }
  const bool constantSides = std::ranges::all_of(sides, isConstant);
  expression* sum = new Couenne::exprSum(sides[0].release(), sides[1].release());
  expression* gap =
      new Couenne::exprAbs(new Couenne::exprSub(sides[2].release(), sides[3].release()));
  expression* twice = node.nodeCode == NodeCode::max
                          ? static_cast<expression*>(new Couenne::exprSum(sum, gap))
                          : new Couenne::exprSub(sum, gap);
  Expression made = std::make_unique<Couenne::exprMul>(new Couenne::exprConst(0.5), twice);
  if (constantSides) return constantOf(*made);
  return made;
}

/// Couenne's own infinity for ours.
double bound(double value) {
  if (value >= QVDBL_MAX) return COUENNE_INFINITY;
  return value <= -QVDBL_MAX ? -COUENNE_INFINITY : value;
}

void addVariables(QVInstance& instance, Couenne::CouenneProblem& problem) {
  const int n = instance.getVariableNumber();
  if (n < 0) throw ErrorClass("Couenne solver Cannot have a negatiave number of Variables");
  if (n == 0) return;
  const std::span<const char> types = instance.getVariableTypes();
  std::vector<double> x(n), lower(n), upper(n);
  for (int j = 0; j < n; ++j) {
    const bool integer = types[j] == 'B' || types[j] == 'I';
    problem.addVariable(integer, problem.domain());
    lower[j] = instance.getVariableLowerBounds()[j];
    upper[j] = instance.getVariableUpperBounds()[j];
    if (integer) tightenToIntegers(types[j], lower[j], upper[j]);
    lower[j] = bound(lower[j]);
    upper[j] = bound(upper[j]);
    // Bounds are read at the current point, which must lie within them.
    x[j] = lower[j] > 0 ? lower[j] : (upper[j] < 0 ? upper[j] : 0);
  }
  // The library reads the bounds from its domain, which has no point until one is pushed.
  problem.domain()->push(n, x.data(), lower.data(), upper.data(), true);
}

/// The body of a row: its constant, its linear terms and its nonlinear part, if it has one. The
/// nonlinear part is the sum of the row's expressions and quadratic terms as the document has
/// them, so that no linear term that the instance has merged into its own trees counts twice.
class RowBuilder {
 public:
  RowBuilder(QVInstance& instance, Couenne::CouenneProblem& problem)
      : problem_(problem), rows_(instance.getNonlinearRows()) {}

  void addLinear(int variable, double coefficient) {
    if (coefficient != 0) linear_.emplace_back(problem_.Var(variable), coefficient);
  }

  /// Whether the row that is being built has neither linear terms nor a nonlinear part.
  bool isConstant(int idx) const { return linear_.empty() && !rows_.find(idx); }

  /// The body; `sign` -1 negates the nonlinear part. Throws ErrorClass for a tree that Couenne
  /// cannot take.
  Expression body(int idx, double constant, double sign) {
    std::vector<Expression> terms = nonlinearTerms(idx);
    if (sign < 0) {
      for (Expression& term : terms) term = std::make_unique<Couenne::exprOpp>(term.release());
    }
    const int count = static_cast<int>(terms.size());
    Expression group = std::make_unique<Couenne::exprGroup>(
        constant, linear_, count ? argumentList(terms) : nullptr, count);
    linear_.clear();
    // Couenne reformulates simplified expressions: its reformulation simplifies what is left
    // afterwards again, and a quotient by a constant that it meets then for the first time
    // (ln(x/2) + ln(x/2)) loses its numerator under an auxiliary that stays.
    if (expression* simpler = group->simplify()) group.reset(simpler);
    return group;
  }

 private:
  std::vector<Expression> nonlinearTerms(int idx) {
    std::vector<Expression> terms;
    const NonlinearRow* row = rows_.find(idx);
    if (!row) return terms;
    const auto refuse = [idx](const std::string& why) {
      return ErrorClass("Couenne cannot take the expression of " +
                        std::string(idx < 0 ? "objective " : "constraint ") + std::to_string(idx) +
                        ": " + why);
    };
    for (const QVExpressionTree& tree : row->expressions) {
      try {
        terms.push_back(createCouenneExpression(*tree.root, problem_));
      } catch (const ErrorClass& error) {
        throw refuse(error.message);
      }
      if (!terms.back()) throw refuse("it has a node that Couenne does not have");
    }
    for (const QuadraticTerm& term : row->quadraticTerms) terms.push_back(product(term));
    return terms;
  }

  Expression product(const QuadraticTerm& term) {
    auto* first = new Couenne::exprClone(problem_.Var(term.idxOne));
    Expression square = term.idxOne == term.idxTwo
                            ? Expression(new Couenne::exprPow(first, new Couenne::exprConst(2)))
                            : Expression(new Couenne::exprMul(
                                  first, new Couenne::exprClone(problem_.Var(term.idxTwo))));
    if (term.coef == 1) return square;
    return std::make_unique<Couenne::exprMul>(new Couenne::exprConst(term.coef), square.release());
  }

  Couenne::CouenneProblem& problem_;
  const NonlinearRows& rows_;
  LinearTerms linear_;
};

void addObjective(QVInstance& instance, RowBuilder& rows, Couenne::CouenneProblem& problem) {
  if (instance.getObjectiveNumber() < 1) throw ErrorClass("Couenne NEEDS AN OBJECTIVE FUNCTION");
  // Only the first objective, row -1, is optimized; Couenne minimizes.
  const double sign = isMaximization(instance) ? -1 : 1;
  const SparseVector& coefficients = instance.getObjectiveCoefficients()[0];
  for (int k = 0; k < coefficients.count(); ++k) {
    rows.addLinear(coefficients.indexes[k], sign * coefficients.values[k]);
  }
  const double constant = sign * instance.getObjectiveConstants()[0];
  problem.addObjective(rows.body(-1, constant, sign).release(), "min");
}

void addConstraints(QVInstance& instance, RowBuilder& rows, Couenne::CouenneProblem& problem,
                    std::vector<int>& unmetRows) {
  const SparseMatrix* matrix = instance.getLinearConstraintCoefficientsInRowMajor();
  const std::span<const double> lower = instance.getConstraintLowerBounds();
  const std::span<const double> upper = instance.getConstraintUpperBounds();
  const std::span<const double> constants = instance.getConstraintConstants();
  const int m = instance.getConstraintNumber();
  for (int i = 0; i < m; ++i) {
    if (matrix) {
      for (int k = matrix->starts[i]; k < matrix->starts[i + 1]; ++k) {
        rows.addLinear(matrix->indexes[k], matrix->values[k]);
      }
    }
    const double lb = lower[i];
    const double ub = upper[i];
    // Couenne fails on a row without variables. Such a row holds or not by its constant alone.
    if (rows.isConstant(i)) {
      if (constants[i] < lb || constants[i] > ub) unmetRows.push_back(i);
      continue;
    }
    expression* body = rows.body(i, constants[i], 1).release();
    if (lb == ub) {
      problem.addEQConstraint(body, new Couenne::exprConst(ub));
    } else if (lb == -QVDBL_MAX) {
      problem.addLEConstraint(body, new Couenne::exprConst(bound(ub)));
    } else if (ub == QVDBL_MAX) {
      problem.addGEConstraint(body, new Couenne::exprConst(lb));
    } else {
      problem.addRNGConstraint(body, new Couenne::exprConst(lb), new Couenne::exprConst(ub));
    }
  }
}

}  // namespace

std::unique_ptr<expression> createCouenneExpression(const QVnLNode& root,
                                                    Couenne::CouenneProblem& problem) {
  std::vector<Expression> values;
  bool supported = true;
  traverse(root, [&](const QVnLNode& node, unsigned done) -> const QVnLNode* {
    if (!supported) return nullptr;
    // A variable's children play no part in its value.
    if (const QVnLNodeVariable* variable = asVariable(node)) {
      values.push_back(variableOf(*variable, problem));
      return nullptr;
    }
    if (node.nodeCode == NodeCode::min || node.nodeCode == NodeCode::max) {
      values.push_back(extremumOf(node, 0, node.numberOfChildren(), problem));
      supported = values.back() != nullptr;
      return nullptr;
    }
    if (const QVnLNode* next = node.childOrEnd(done)) return next;
    const std::span<Expression> arguments =
        std::span(values).last(static_cast<std::size_t>(node.numberOfChildren()));
    const bool constantArguments = std::ranges::all_of(arguments, isConstant);
    Expression made = expressionOf(node, arguments);
    if (!made) {
      std::cout << node.getTokenName() << " NOT IMPLEMENTED!!" << std::endl;
      supported = false;
      return nullptr;
    }
    if (constantArguments) made = constantOf(*made);
    values.resize(values.size() - arguments.size());
    values.push_back(std::move(made));
    return nullptr;
  });
  if (!supported) return nullptr;
  return std::move(values.back());
}

std::vector<int> buildCouenneProblem(QVInstance& instance, Couenne::CouenneProblem& problem) {
  addVariables(instance, problem);
  RowBuilder rows(instance, problem);
  addObjective(instance, rows, problem);
  std::vector<int> unmetRows;
  addConstraints(instance, rows, problem, unmetRows);
  return unmetRows;
}

}  // namespace qv
