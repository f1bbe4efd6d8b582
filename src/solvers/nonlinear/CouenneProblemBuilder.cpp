#include "solvers/nonlinear/CouenneProblemBuilder.h"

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
#include <cmath>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "common/ErrorClass.h"
#include "common/Numbers.h"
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

/// The kinds that take any number of children: one gives that child itself.
template <class Operator>
Expression overAll(std::span<Expression> arguments) {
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

/// Throws ErrorClass, naming the node, for a kind that has no Couenne expression here. Of those
/// that Couenne lacks it also prints the token name and " NOT IMPLEMENTED!!" on a line.
void refuseUntranslated(const QVnLNode& node) {
  switch (node.nodeCode) {
    case NodeCode::erf:
    case NodeCode::e:
    case NodeCode::conditional:
    case NodeCode::allDiff:
      std::cout << node.getTokenName() << " NOT IMPLEMENTED!!" << std::endl;
      throw ErrorClass("it has the node " + node.getTokenName() + ", which Couenne does not have");
    // Couenne's own extrema have no relaxation, and its local solver needs derivatives, which
    // the instance has none of for them.
    case NodeCode::min:
    case NodeCode::max:
      throw ErrorClass("it has the node " + node.getTokenName() + ", which has no derivatives");
    default:
      return;
  }
}

/// The expression of a node with `arguments`, of which one at least has variables. Null for the
/// kinds of refuseUntranslated.
Expression expressionOf(const QVnLNode& node, std::span<Expression> arguments) {
  using Couenne::exprConst;
  switch (node.nodeCode) {
    case NodeCode::plus:
      return binary<Couenne::exprSum>(arguments);
    case NodeCode::sum:
      return overAll<Couenne::exprSum>(arguments);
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
      // A variable exponent: x^y = exp(y log x), as Couenne's reformulation makes it. Of a
      // constant base b that is exp(y log b), which is no power of b where b has no logarithm.
      if (isConstant(arguments[1])) return binary<Couenne::exprPow>(arguments);
      Expression logarithm;
      if (isConstant(arguments[0])) {
        const double base = arguments[0]->Value();
        if (base <= 0) {
          throw ErrorClass("it has the power of " + qv_dtoa_format(base) +
                           " to a variable exponent, which Couenne takes only of a positive base");
        }
        logarithm = constant(std::log(base));
      } else {
        logarithm = unary<Couenne::exprLog>(arguments.first(1));
      }
      return std::make_unique<Couenne::exprExp>(
          new Couenne::exprMul(logarithm.release(), arguments[1].release()));
    }
    case NodeCode::product:
      return overAll<Couenne::exprMul>(arguments);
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
    default:
      return nullptr;
  }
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

  /// The nodes of the bodies built so far, and one for each body.
  std::size_t size() const { return size_; }

  /// The body; `sign` -1 negates the nonlinear part. Throws ErrorClass for a tree that Couenne
  /// cannot take.
  Expression body(int idx, double constant, double sign) {
    std::vector<Expression> terms = nonlinearTerms(idx);
    if (sign < 0) {
      for (Expression& term : terms) term = std::make_unique<Couenne::exprOpp>(term.release());
    }
    ++size_;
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
      forEachInPreOrder(*tree.root, [this](const QVnLNode&) { ++size_; });
      try {
        terms.push_back(createCouenneExpression(*tree.root, problem_));
      } catch (const ErrorClass& error) {
        throw refuse(error.message);
      }
    }
    for (const QuadraticTerm& term : row->quadraticTerms) terms.push_back(product(term));
    size_ += 3 * row->quadraticTerms.size();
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
  std::size_t size_ = 0;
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
    Expression made = rows.body(i, constants[i], 1);
    // Couenne's reformulation stops half done at a row whose body it finds constant and outside
    // its bounds, and the library then fails; one within them it drops. Such a row holds or not
    // by its value alone, so the problem never has it. The body's test is Couenne's own, on the
    // simplified body: 0 x^2 is constant too.
    if (made->Linearity() <= Couenne::CONSTANT) {
      const double value = (*made)();
      if (!(value >= lb && value <= ub)) unmetRows.push_back(i);
      continue;
    }
    expression* body = made.release();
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

std::unique_ptr<expression> createCouenneExpression(QVnLNode& root,
                                                    Couenne::CouenneProblem& problem) {
  // Couenne's reformulation takes an operator of constants for one of variables: the bound
  // tightening of log 2 would write before the bounds of the variables. So a subtree without
  // variables is held as its node until an operator with variables takes it or it is the whole
  // tree, and only then evaluated, once, by the instance: Couenne's own values differ where the
  // function is not defined ((-1)^0.5 is 1 to it).
  struct Part {
    Expression made;
    QVnLNode* constant = nullptr;
  };
  std::vector<double> zeros;
  const auto made = [&](Part& part) -> Expression& {
    if (!part.constant) return part.made;
    zeros.resize(problem.nVars());
    const double value = part.constant->calculateFunction(zeros);
    if (!std::isfinite(value)) {
      throw ErrorClass("a part of it without variables has the value " + qv_dtoa_format(value));
    }
    part = {constant(value), nullptr};
    return part.made;
  };
  std::vector<Part> parts;
  std::vector<Expression> arguments;
  traverse(root, [&](QVnLNode& node, unsigned done) -> QVnLNode* {
    if (done == 0) {
      refuseUntranslated(node);
      // A variable's children play no part in its value.
      if (const QVnLNodeVariable* variable = asVariable(node)) {
        if (variable->coef == 0) {
          parts.push_back({nullptr, &node});
        } else {
          parts.push_back({variableOf(*variable, problem)});
        }
        return nullptr;
      }
    }
    if (QVnLNode* next = node.childOrEnd(done)) return next;
    const std::span<Part> operands =
        std::span(parts).last(static_cast<std::size_t>(node.numberOfChildren()));
    Part part;
    if (std::ranges::all_of(operands, [](const Part& operand) { return operand.constant; })) {
      part.constant = &node;
    } else {
      arguments.clear();
      for (Part& operand : operands) arguments.push_back(std::move(made(operand)));
      part.made = expressionOf(node, arguments);
    }
    parts.resize(parts.size() - operands.size());
    parts.push_back(std::move(part));
    return nullptr;
  });
  return std::move(made(parts.back()));
}

std::vector<int> buildCouenneProblem(QVInstance& instance, Couenne::CouenneProblem& problem,
                                     bool withObjective) {
  addVariables(instance, problem);
  RowBuilder rows(instance, problem);
  if (withObjective) {
    addObjective(instance, rows, problem);
  } else {
    problem.addObjective(new Couenne::exprConst(0), "min");
  }
  std::vector<int> unmetRows;
  addConstraints(instance, rows, problem, unmetRows);
  // Couenne's reformulation adds auxiliary variables to the problem's list of variables while it
  // walks that list, and fails where the list moves to make room (min x y with x = y, say). It
  // adds a few for each node of a body at most, and the list never moves with room for them. The
  // room is only reserved: the memory that no variable takes is never touched.
  constexpr std::size_t kAuxiliariesPerNode = 8;
  problem.Variables().reserve(problem.nVars() + kAuxiliariesPerNode * rows.size());
  return unmetRows;
}

}  // namespace qv
