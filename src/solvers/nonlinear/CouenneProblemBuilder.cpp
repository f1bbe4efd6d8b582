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
#include <map>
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

/// Couenne evaluates, reformulates and deletes its expressions by recursion, which ends the
/// process on a stack of 8 MB beyond some 20,000 nested operations.
constexpr int kDeepestNesting = 5000;

/// A part of a tree as Couenne is given it: scale (constant + sum of a_j x_j + sum of f_k t_k),
/// where each t_k is a Couenne expression of a nonlinear kind. Sums, differences, negations and
/// constant factors stay in it however deeply they nest, so that Couenne is given no linear part
/// inside a nonlinear one (its reformulation fails on some: x1 beside x0, 0.5 (2 x0)), no
/// constant that its reformulation would lose, and no deep sum for its recursions. A negation or
/// a factor of a part costs nothing, as the scale takes it.
struct Sum {
  double scale = 1;
  double constant = 0;
  std::map<int, double> linear;
  std::vector<std::pair<double, Expression>> terms;
  /// How deeply the nonlinear kinds of the terms nest.
  int depth = 0;

  bool isConstant() const { return linear.empty() && terms.empty(); }

  void multiply(double factor) {
    if (factor == 0) {
      *this = Sum();
      return;
    }
    scale *= factor;
    // A scale far from 1 is taken into the parts before it can overflow or vanish.
    if (std::abs(scale) < 1e-100 || std::abs(scale) > 1e100) {
      constant *= scale;
      for (auto& [variable, coefficient] : linear) coefficient *= scale;
      for (auto& [termFactor, term] : terms) termFactor *= scale;
      scale = 1;
    }
  }

  /// Adds `other` times `sign`, the smaller into the larger.
  void add(Sum&& other, double sign) {
    other.scale *= sign;
    if (other.linear.size() + other.terms.size() > linear.size() + terms.size()) {
      std::swap(*this, other);
    }
    depth = std::max(depth, other.depth);
    const double ratio = other.scale / scale;
    constant += ratio * other.constant;
    for (const auto& [variable, coefficient] : other.linear)
      linear[variable] += ratio * coefficient;
    for (auto& [factor, term] : other.terms) terms.emplace_back(ratio * factor, std::move(term));
  }

  /// The linear terms with their coefficients, but those that cancel.
  LinearTerms linearTerms(Couenne::CouenneProblem& problem) const {
    LinearTerms made;
    for (const auto& [variable, coefficient] : linear) {
      if (coefficient != 0) made.emplace_back(problem.Var(variable), scale * coefficient);
    }
    return made;
  }

  /// The nonlinear terms, each with its factor.
  std::vector<Expression> nonlinearTerms() {
    std::vector<Expression> made;
    for (auto& [factor, term] : terms) made.push_back(times(scale * factor, std::move(term)));
    terms.clear();
    return made;
  }

  static Expression times(double factor, Expression term) {
    if (factor == 1) return term;
    if (factor == -1) return std::make_unique<Couenne::exprOpp>(term.release());
    return std::make_unique<Couenne::exprMul>(new Couenne::exprConst(factor), term.release());
  }
};

Sum sumOf(Expression term, int depth) {
  if (depth > kDeepestNesting) {
    throw ErrorClass("it nests nonlinear operations " + std::to_string(depth) +
                     " deep, deeper than Couenne's recursions can go (" +
                     std::to_string(kDeepestNesting) + ")");
  }
  Sum made;
  made.depth = depth;
  made.terms.emplace_back(1, std::move(term));
  return made;
}

Sum constantSum(double value) {
  Sum made;
  made.constant = value;
  return made;
}

/// The expression of a sum as an argument of a nonlinear kind: a variable, a constant, or a term,
/// each times its factor, stands alone; anything else is a group.
Expression expressionOf(Sum&& sum, Couenne::CouenneProblem& problem) {
  const double constantPart = sum.scale * sum.constant;
  LinearTerms linear = sum.linearTerms(problem);
  std::vector<Expression> terms = sum.nonlinearTerms();
  if (linear.empty() && terms.empty()) return constant(constantPart);
  if (constantPart == 0 && linear.size() + terms.size() == 1) {
    if (!terms.empty()) return std::move(terms[0]);
    return Sum::times(linear[0].second, std::make_unique<Couenne::exprClone>(linear[0].first));
  }
  const int count = static_cast<int>(terms.size());
  return std::make_unique<Couenne::exprGroup>(constantPart, linear,
                                              count ? argumentList(terms) : nullptr, count);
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

/// The expressions of the operands, as the arguments of a nonlinear kind.
std::vector<Expression> argumentsOf(std::span<Sum> operands, Couenne::CouenneProblem& problem) {
  std::vector<Expression> arguments;
  for (Sum& operand : operands) arguments.push_back(expressionOf(std::move(operand), problem));
  return arguments;
}

/// The sum of a node with `operands`, of which one at least has variables.
Sum sumOf(const QVnLNode& node, std::span<Sum> operands, Couenne::CouenneProblem& problem) {
  // The depth of a nonlinear term made here.
  int depth = 0;
  for (const Sum& operand : operands) depth = std::max(depth, operand.depth + 1);
  const auto nonlinear = [&](auto make) {
    std::vector<Expression> arguments = argumentsOf(operands, problem);
    return sumOf(make(std::span<Expression>(arguments)), depth);
  };
  switch (node.nodeCode) {
    case NodeCode::plus:
    case NodeCode::sum:
    case NodeCode::minus:
    case NodeCode::negate: {
      const double last = node.nodeCode == NodeCode::minus ? -1 : 1;
      Sum sum = std::move(operands[0]);
      if (node.nodeCode == NodeCode::negate) sum.multiply(-1);
      const std::size_t count =
          node.nodeCode == NodeCode::plus || node.nodeCode == NodeCode::minus ? 2 : operands.size();
      for (std::size_t k = 1; k < count; ++k) sum.add(std::move(operands[k]), last);
      return sum;
    }
    case NodeCode::times:
    case NodeCode::product: {
      const std::span<Sum> factors =
          node.nodeCode == NodeCode::times ? operands.first(2) : operands;
      // A product with one factor of variables is that factor scaled.
      if (std::ranges::count_if(factors, [](const Sum& factor) { return !factor.isConstant(); }) ==
          1) {
        double constantFactor = 1;
        Sum* variable = nullptr;
        for (Sum& factor : factors) {
          if (factor.isConstant()) {
            constantFactor *= factor.scale * factor.constant;
          } else {
            variable = &factor;
          }
        }
        Sum sum = std::move(*variable);
        sum.multiply(constantFactor);
        return sum;
      }
      std::vector<Expression> arguments = argumentsOf(factors, problem);
      if (node.nodeCode == NodeCode::times)
        return sumOf(binary<Couenne::exprMul>(arguments), depth);
      return sumOf(overAll<Couenne::exprMul>(arguments), depth);
    }
    case NodeCode::divide: {
      if (operands[1].isConstant()) {
        const double denominator = operands[1].scale * operands[1].constant;
        if (denominator != 0) {
          Sum sum = std::move(operands[0]);
          sum.multiply(1 / denominator);
          return sum;
        }
      }
      std::vector<Expression> arguments = argumentsOf(operands.first(2), problem);
      if (isConstant(arguments[0])) {
        return sumOf(std::make_unique<Couenne::exprMul>(
                         arguments[0].release(), new Couenne::exprInv(arguments[1].release())),
                     depth);
      }
      return sumOf(binary<Couenne::exprDiv>(arguments), depth);
    }
    case NodeCode::power: {
      if (operands[1].isConstant()) {
        const double exponent = operands[1].scale * operands[1].constant;
        if (exponent == 1) return std::move(operands[0]);
        return nonlinear(binary<Couenne::exprPow>);
      }
      // A variable exponent: x^y = exp(y log x), as Couenne's reformulation makes it. Of a
      // constant base b that is exp(y log b), which is no power of b where b has no logarithm.
      if (operands[0].isConstant()) {
        const double base = operands[0].scale * operands[0].constant;
        if (base <= 0) {
          throw ErrorClass("it has the power of " + qv_dtoa_format(base) +
                           " to a variable exponent, which Couenne takes only of a positive base");
        }
        Sum exponent = std::move(operands[1]);
        exponent.multiply(std::log(base));
        return sumOf(std::make_unique<Couenne::exprExp>(
                         expressionOf(std::move(exponent), problem).release()),
                     depth);
      }
      std::vector<Expression> arguments = argumentsOf(operands.first(2), problem);
      return sumOf(std::make_unique<Couenne::exprExp>(new Couenne::exprMul(
                       new Couenne::exprLog(arguments[0].release()), arguments[1].release())),
                   depth);
    }
    case NodeCode::abs:
      return nonlinear(unary<Couenne::exprAbs>);
    case NodeCode::square:
      return sumOf(
          std::make_unique<Couenne::exprPow>(
              expressionOf(std::move(operands[0]), problem).release(), new Couenne::exprConst(2)),
          depth);
    case NodeCode::sqrt:
      return sumOf(
          std::make_unique<Couenne::exprPow>(
              expressionOf(std::move(operands[0]), problem).release(), new Couenne::exprConst(0.5)),
          depth);
    case NodeCode::ln:
      return nonlinear(unary<Couenne::exprLog>);
    case NodeCode::exp:
      return nonlinear(unary<Couenne::exprExp>);
    case NodeCode::sin:
      return nonlinear(unary<Couenne::exprSin>);
    case NodeCode::cos:
      return nonlinear(unary<Couenne::exprCos>);
    default:
      throw ErrorClass("it has the node " + node.getTokenName() + ", which Couenne does not have");
  }
}

/// The sum of the tree below `root`.
Sum sumOfTree(QVnLNode& root, Couenne::CouenneProblem& problem) {
  // Couenne's reformulation takes an operator of constants for one of variables: the bound
  // tightening of log 2 would write before the bounds of the variables. So a subtree without
  // variables is held as its node until an operator with variables takes it or it is the whole
  // tree, and only then evaluated, once, by the instance: Couenne's own values differ where the
  // function is not defined ((-1)^0.5 is 1 to it).
  struct Part {
    Sum sum;
    QVnLNode* constant = nullptr;
  };
  std::vector<double> zeros;
  const auto evaluated = [&](Part& part) -> Sum& {
    if (!part.constant) return part.sum;
    zeros.resize(problem.nVars());
    const double value = part.constant->calculateFunction(zeros);
    if (!std::isfinite(value)) {
      throw ErrorClass("a part of it without variables has the value " + qv_dtoa_format(value));
    }
    part = {constantSum(value), nullptr};
    return part.sum;
  };
  std::vector<Part> parts;
  std::vector<Sum> operands;
  traverse(root, [&](QVnLNode& node, unsigned done) -> QVnLNode* {
    if (done == 0) {
      refuseUntranslated(node);
      // A variable's children play no part in its value.
      if (const QVnLNodeVariable* variable = asVariable(node)) {
        Part part;
        if (variable->coef == 0) {
          part.constant = &node;
        } else {
          part.sum.linear[variable->idx] = variable->coef;
        }
        parts.push_back(std::move(part));
        return nullptr;
      }
    }
    if (QVnLNode* next = node.childOrEnd(done)) return next;
    const std::span<Part> children =
        std::span(parts).last(static_cast<std::size_t>(node.numberOfChildren()));
    Part part;
    if (std::ranges::all_of(children, [](const Part& child) { return child.constant; })) {
      part.constant = &node;
    } else {
      operands.clear();
      for (Part& child : children) operands.push_back(std::move(evaluated(child)));
      part.sum = sumOf(node, operands, problem);
    }
    parts.resize(parts.size() - children.size());
    parts.push_back(std::move(part));
    return nullptr;
  });
  return std::move(evaluated(parts.back()));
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

/// A row as Couenne is given it: its constant, its linear terms and its nonlinear part, if it has
/// one. The nonlinear part is the sum of the row's expressions and quadratic terms as the document
/// has them, so that no linear term that the instance has merged into its own trees counts twice;
/// what is linear or constant in them joins the linear terms and the constant.
class RowBuilder {
 public:
  RowBuilder(QVInstance& instance, Couenne::CouenneProblem& problem)
      : problem_(problem), rows_(instance.getNonlinearRows()) {}

  void addLinear(int variable, double coefficient) {
    if (coefficient != 0) linear_.linear[variable] += coefficient;
  }

  /// The nodes of the bodies built so far, and one for each body.
  std::size_t size() const { return size_; }

  /// The row, with `constant` beside its own; `sign` -1 negates it. Throws ErrorClass for a tree
  /// that Couenne cannot take.
  Sum row(int idx, double constant, double sign) {
    Sum row = std::move(linear_);
    linear_ = Sum();
    row.constant += constant;
    addNonlinearParts(idx, row);
    row.multiply(sign);
    ++size_;
    return row;
  }

  /// The body of a sum as Couenne is given it, with `constantPart` for its constant. Couenne
  /// reformulates simplified expressions: its reformulation simplifies what is left afterwards
  /// again, and a quotient by a constant that it meets then for the first time (ln(x/2) +
  /// ln(x/2)) loses its numerator under an auxiliary that stays.
  Expression body(Sum& row, double constantPart) {
    LinearTerms linear = row.linearTerms(problem_);
    std::vector<Expression> terms = row.nonlinearTerms();
    const int count = static_cast<int>(terms.size());
    Expression group = std::make_unique<Couenne::exprGroup>(
        constantPart, linear, count ? argumentList(terms) : nullptr, count);
    if (expression* simpler = group->simplify()) group.reset(simpler);
    return group;
  }

 private:
  void addNonlinearParts(int idx, Sum& row) {
    const NonlinearRow* nonlinear = rows_.find(idx);
    if (!nonlinear) return;
    const auto refuse = [idx](const std::string& why) {
      return ErrorClass("Couenne cannot take the expression of " +
                        std::string(idx < 0 ? "objective " : "constraint ") + std::to_string(idx) +
                        ": " + why);
    };
    for (const QVExpressionTree& tree : nonlinear->expressions) {
      forEachInPreOrder(*tree.root, [this](const QVnLNode&) { ++size_; });
      try {
        row.add(sumOfTree(*tree.root, problem_), 1);
      } catch (const ErrorClass& error) {
        throw refuse(error.message);
      }
    }
    for (const QuadraticTerm& term : nonlinear->quadraticTerms) {
      if (term.coef != 0) row.add(product(term), 1);
    }
    size_ += 3 * nonlinear->quadraticTerms.size();
  }

  Sum product(const QuadraticTerm& term) {
    auto* first = new Couenne::exprClone(problem_.Var(term.idxOne));
    Sum made = sumOf(term.idxOne == term.idxTwo
                         ? Expression(new Couenne::exprPow(first, new Couenne::exprConst(2)))
                         : Expression(new Couenne::exprMul(
                               first, new Couenne::exprClone(problem_.Var(term.idxTwo)))),
                     1);
    made.multiply(term.coef);
    return made;
  }

  Couenne::CouenneProblem& problem_;
  const NonlinearRows& rows_;
  Sum linear_;
  std::size_t size_ = 0;
};

void addObjective(QVInstance& instance, RowBuilder& rows, Couenne::CouenneProblem& problem) {
  if (instance.getObjectiveNumber() < 1) throw ErrorClass("Couenne NEEDS AN OBJECTIVE FUNCTION");
  // Only the first objective, row -1, is optimized; Couenne minimizes.
  const double sign = isMaximization(instance) ? -1 : 1;
  const SparseVector& coefficients = instance.getObjectiveCoefficients()[0];
  for (int k = 0; k < coefficients.count(); ++k) {
    rows.addLinear(coefficients.indexes[k], coefficients.values[k]);
  }
  // Couenne is given the objective without its constant: its reformulation of an objective with
  // one (exp x - 0.25 over the integers of [-1, 3]) fixes the variable one above its least.
  Sum objective = rows.row(-1, instance.getObjectiveConstants()[0], sign);
  problem.addObjective(rows.body(objective, 0).release(), "min");
}

/// A bound of a row whose constant part moves to the other side.
double shifted(double bound, double constantPart) {
  if (bound >= QVDBL_MAX || bound <= -QVDBL_MAX) return bound;
  return bound - constantPart;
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
    // The constant part goes into the bounds: Couenne's reformulation of a row with one variable
    // loses a constant of its body, and gives one of its nonlinear part the wrong sign.
    Sum row = rows.row(i, constants[i], 1);
    const double constantPart = row.scale * row.constant;
    Expression made = rows.body(row, 0);
    // Couenne's reformulation stops half done at a row whose body it finds constant and outside
    // its bounds, and the library then fails; one within them it drops. Such a row holds or not
    // by its value alone, so the problem never has it. The body's test is Couenne's own, on the
    // simplified body: 0 x^2 is constant too.
    if (made->Linearity() <= Couenne::CONSTANT) {
      const double value = (*made)() + constantPart;
      if (!(value >= lower[i] && value <= upper[i])) unmetRows.push_back(i);
      continue;
    }
    const double lb = shifted(lower[i], constantPart);
    const double ub = shifted(upper[i], constantPart);
    expression* body = made.release();
    if (lower[i] == upper[i]) {
      problem.addEQConstraint(body, new Couenne::exprConst(ub));
    } else if (lower[i] == -QVDBL_MAX) {
      problem.addLEConstraint(body, new Couenne::exprConst(bound(ub)));
    } else if (upper[i] == QVDBL_MAX) {
      problem.addGEConstraint(body, new Couenne::exprConst(lb));
    } else {
      problem.addRNGConstraint(body, new Couenne::exprConst(lb), new Couenne::exprConst(ub));
    }
  }
}

}  // namespace

std::unique_ptr<expression> createCouenneExpression(QVnLNode& root,
                                                    Couenne::CouenneProblem& problem) {
  return expressionOf(sumOfTree(root, problem), problem);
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
