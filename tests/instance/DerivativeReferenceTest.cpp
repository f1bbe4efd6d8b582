// Every derivative request against a reference of its own: Taylor polynomials of degree 3 in long
// double, carried through the trees node by node.

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <string>

#include "Formulas.h"
#include "support/TestSupport.h"

namespace qv::formulas {
namespace {

using Real = long double;

/// The Taylor coefficients of orders 0 to 3 of a quantity along a curve x(t).
struct Jet {
  static constexpr int kOrders = 4;
  std::array<Real, kOrders> c{};

  static Jet constant(Real value) {
    Jet jet;
    jet.c[0] = value;
    return jet;
  }

  friend Jet operator+(Jet a, const Jet& b) {
    for (int k = 0; k < kOrders; ++k) a.c[k] += b.c[k];
    return a;
  }
  friend Jet operator-(Jet a, const Jet& b) {
    for (int k = 0; k < kOrders; ++k) a.c[k] -= b.c[k];
    return a;
  }
  friend Jet operator*(const Jet& a, const Jet& b) {
    Jet product;
    for (int k = 0; k < kOrders; ++k) {
      for (int i = 0; i <= k; ++i) product.c[k] += a.c[i] * b.c[k - i];
    }
    return product;
  }
  friend Jet operator*(Real a, Jet b) {
    for (Real& coefficient : b.c) coefficient *= a;
    return b;
  }
  friend Jet operator/(const Jet& a, const Jet& b) {
    Jet quotient;
    for (int k = 0; k < kOrders; ++k) {
      Real rest = a.c[k];
      for (int i = 1; i <= k; ++i) rest -= b.c[i] * quotient.c[k - i];
      quotient.c[k] = rest / b.c[0];
    }
    return quotient;
  }
};

/// f(a) from f(a0) and the derivative of f as a function of the jet of f itself and of a:
/// f_k = (1/k) sum over i of i a_i g_(k-i), with g = f'(a) given by `slope` as far as it is known.
template <class Slope>
Jet compose(const Jet& a, Real value, Slope slope) {
  Jet f = Jet::constant(value);
  for (int k = 1; k < Jet::kOrders; ++k) {
    const Jet g = slope(f);
    for (int i = 1; i <= k; ++i) f.c[k] += i * a.c[i] * g.c[k - i] / k;
  }
  return f;
}

Jet exp(const Jet& a) {
  return compose(a, std::exp(a.c[0]), [](const Jet& f) { return f; });
}
Jet log(const Jet& a) {
  return compose(a, std::log(a.c[0]), [&](const Jet&) { return Jet::constant(1) / a; });
}
Jet sqrt(const Jet& a) {
  return compose(a, std::sqrt(a.c[0]), [](const Jet& f) { return Jet::constant(0.5L) / f; });
}
Jet tanh(const Jet& a) {
  return compose(a, std::tanh(a.c[0]), [](const Jet& f) { return Jet::constant(1) - f * f; });
}

/// sin(a) and cos(a), each the other's slope.
std::pair<Jet, Jet> sinCos(const Jet& a) {
  Jet s = Jet::constant(std::sin(a.c[0]));
  Jet c = Jet::constant(std::cos(a.c[0]));
  for (int k = 1; k < Jet::kOrders; ++k) {
    for (int i = 1; i <= k; ++i) {
      s.c[k] += i * a.c[i] * c.c[k - i] / k;
      c.c[k] -= i * a.c[i] * s.c[k - i] / k;
    }
  }
  return {s, c};
}

/// a^b, for a negative a and a whole b the real part of the complex power, |a|^b cos(pi b).
Jet power(const Jet& a, const Jet& b) {
  if (a.c[0] > 0) return exp(b * log(a));
  if (a.c[0] == 0) {  // 0^b where b > 0
    return Jet::constant(std::pow(a.c[0], b.c[0]));
  }
  return exp(b * log(-1 * a)) * sinCos(std::numbers::pi_v<Real> * b).second;
}

/// A whole exponent by multiplications, any other through the logarithm.
Jet power(const Jet& a, double exponent) {
  if (exponent != std::trunc(exponent) || std::abs(exponent) > 16) {
    return power(a, Jet::constant(exponent));
  }
  Jet result = Jet::constant(1);
  for (int k = 0; k < std::abs(exponent); ++k) result = result * a;
  return exponent < 0 ? Jet::constant(1) / result : result;
}

/// The jet of a node along the curve whose coefficients are given for each variable.
Jet jetOf(const QVnLNode& node, const std::vector<Jet>& curve) {
  const auto operand = [&](unsigned k) { return jetOf(node.child(k), curve); };
  const auto all = [&](Jet start, auto combine) {
    for (unsigned k = 0; k < node.children.size(); ++k) start = combine(start, operand(k));
    return start;
  };
  switch (node.nodeCode) {
    case NodeCode::variable:
      return static_cast<Real>(asVariable(node)->coef) * curve[asVariable(node)->idx];
    case NodeCode::number:
      return Jet::constant(asNumber(node)->value);
    case NodeCode::pi:
      return Jet::constant(std::numbers::pi);
    case NodeCode::e:
      return Jet::constant(std::numbers::e);
    case NodeCode::plus:
      return operand(0) + operand(1);
    case NodeCode::sum:
      return all(Jet::constant(0), [](const Jet& a, const Jet& b) { return a + b; });
    case NodeCode::minus:
      return operand(0) - operand(1);
    case NodeCode::negate:
      return -1 * operand(0);
    case NodeCode::times:
      return operand(0) * operand(1);
    case NodeCode::product:
      return all(Jet::constant(1), [](const Jet& a, const Jet& b) { return a * b; });
    case NodeCode::divide:
      return operand(0) / operand(1);
    case NodeCode::power: {
      const QVnLNode& exponent = node.child(1);
      if (exponent.nodeCode == NodeCode::number)
        return power(operand(0), asNumber(exponent)->value);
      return power(operand(0), operand(1));
    }
    case NodeCode::abs: {
      const Jet a = operand(0);
      return a.c[0] < 0 ? -1 * a : a;
    }
    case NodeCode::square:
      return operand(0) * operand(0);
    case NodeCode::sqrt:
      return sqrt(operand(0));
    case NodeCode::ln:
      return log(operand(0));
    case NodeCode::exp:
      return exp(operand(0));
    case NodeCode::sin:
      return sinCos(operand(0)).first;
    case NodeCode::cos:
      return sinCos(operand(0)).second;
    case NodeCode::erf: {
      const Jet a = operand(0);
      return tanh((Jet::constant(kErfLinear) + static_cast<Real>(kErfCubic) * a * a) * a);
    }
    default:
      ADD_FAILURE() << "no jet for " << node.getTokenName();
      return {};
  }
}

/// Trees of every kind that can be differentiated, inside their domains, with erf near 0 and
/// powers of bases at or below 0. The last variable takes whole values, as exponents of negative
/// bases need them.
class RandomTrees {
 public:
  static constexpr int kVariables = 4;

  explicit RandomTrees(unsigned seed) : engine_(seed) {}

  int below(int count) { return static_cast<int>(engine_() % count); }
  double number() { return (below(2001) - 1000) / 997.0; }

  Values point() {
    Values x(kVariables);
    for (int j = 0; j + 1 < kVariables; ++j) x[j] = number();
    x.back() = below(5) - 2;
    return x;
  }

  Formula tree(int depth) {
    if (depth == 0) return below(4) == 0 ? Formula(number()) : x(below(kVariables), number());
    const auto any = [&] { return tree(depth - 1 - below(2) * below(depth)); };
    const auto positive = [&] { return call(NodeCode::square, {any()}) + 0.5; };
    const auto whole = [&] {
      return below(2) == 0 ? x(kVariables - 1) : x(kVariables - 1) + 1.0 * below(3);
    };
    switch (below(26)) {
      case 0:
        return any() + any();
      case 1: {
        std::vector<Formula> operands;
        for (int count = below(4); count > 0; --count) operands.push_back(any());
        return call(below(2) == 0 ? NodeCode::sum : NodeCode::product, operands);
      }
      case 2:
        return call(NodeCode::minus, {any(), any()});
      case 3:
        return call(NodeCode::negate, {any()});
      case 4:
      case 5:
        return any() * any();
      case 6:
        return any() / positive();
      case 7:
        return call(NodeCode::abs, {call(NodeCode::times, {below(2) - 0.5, positive()})});
      case 8:
        return call(NodeCode::square, {any()});
      case 9:
        return call(NodeCode::sqrt, {positive()});
      case 10:
        return call(NodeCode::ln, {positive()});
      case 11:
        return call(NodeCode::exp, {call(NodeCode::sin, {any()})});
      case 12:
        return call(NodeCode::sin, {any()});
      case 13:
        return call(NodeCode::cos, {any()});
      case 14:
        return call(NodeCode::erf, {any()});
      case 15: {  // erf near 0, where its formula cancels
        const double tiny = std::pow(10.0, -8 - below(9));
        return below(2) == 0 ? call(NodeCode::ln, {call(NodeCode::erf, {tiny * positive()})})
                             : call(NodeCode::square, {call(NodeCode::erf, {tiny * any()})});
      }
      case 16:
        return call(NodeCode::divide,
                    {any(), call(below(2) == 0 ? NodeCode::pi : NodeCode::e, {})});
      case 17:
        return power(positive(), call(NodeCode::cos, {any()}));
      case 18:
        return power(any(), 1.0 * (below(9) - 2));
      case 19:
        return power(positive(), below(7) / 2.0 - 1.5);
      case 20:  // a negative base and a whole exponent
        return power(-1 * positive(), whole());
      case 21:
        return power(-1.5 - below(2), whole() + call(NodeCode::square, {any()}) * 0);
      case 22:
        return power(0, positive());
      case 23:
        return power(1.5, any());
      case 24:
        return power(x(below(kVariables - 1)) * 0,
                     positive() + call(NodeCode::square, {x(below(kVariables))}));
      default:
        return call(NodeCode::times, {any(), x(below(kVariables))});
    }
  }

 private:
  std::mt19937 engine_;
};

void expectNear(double actual, Real expected, const std::string& what) {
  const Real scale = 1 + std::abs(expected);
  if (std::isnan(expected)) {
    return;  // as through an infinite value on the way, which the polynomials cannot follow
  }
  if (std::isinf(expected)) {
    EXPECT_EQ(actual, static_cast<double>(expected)) << what;
  } else {
    EXPECT_LE(std::abs(actual - expected), 1e-12 * scale)
        << what << ": " << actual << " against " << static_cast<double>(expected);
  }
}

/// The rows' jets along x + t d1 + t^2 d2 + t^3 d3.
struct Reference {
  std::vector<Formula> rows;

  std::vector<Jet> along(const Values& x, const Values& d1 = {}, const Values& d2 = {},
                         const Values& d3 = {}) const {
    std::vector<Jet> curve(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) {
      curve[j].c = {x[j], d1.empty() ? 0 : d1[j], d2.empty() ? 0 : d2[j], d3.empty() ? 0 : d3[j]};
    }
    std::vector<Jet> jets;
    for (const Formula& row : rows) jets.push_back(jetOf(*row.node, curve));
    return jets;
  }

  /// The coefficient of order k of the rows along x + t d, for each row.
  std::vector<Real> coefficient(int k, const Values& x, const Values& d) const {
    std::vector<Real> result;
    for (const Jet& jet : along(x, d)) result.push_back(jet.c[k]);
    return result;
  }

  static Values unit(int j, int n) {
    Values e(n);
    e[j] = 1;
    return e;
  }
  static Values plus(Values a, const Values& b, double sign = 1) {
    for (std::size_t j = 0; j < a.size(); ++j) a[j] += sign * b[j];
    return a;
  }

  /// The second derivatives of each row, by polarization of the coefficients of order 2.
  Real hessian(int row, int i, int j, const Values& x) const {
    const int n = sizeOf(x);
    const Real ii = coefficient(2, x, unit(i, n))[row];
    if (i == j) return 2 * ii;
    return coefficient(2, x, plus(unit(i, n), unit(j, n)))[row] - ii -
           coefficient(2, x, unit(j, n))[row];
  }

  /// D^3 f(x)[u, v, v] for each row.
  std::vector<Real> third(const Values& x, const Values& u, const Values& v) const {
    const auto above = coefficient(3, x, plus(v, u));
    const auto below = coefficient(3, x, plus(v, u, -1));
    const auto alone = coefficient(3, x, u);
    std::vector<Real> result(above.size());
    for (std::size_t r = 0; r < result.size(); ++r) result[r] = above[r] - below[r] - 2 * alone[r];
    return result;
  }
};

TEST(DerivativeReference, EveryRequestAgreesWithTaylorPolynomialsInLongDouble) {
  constexpr int n = RandomTrees::kVariables;
  for (unsigned seed = 0; seed < 400 && !HasFailure(); ++seed) {
    RandomTrees random(seed);
    const Reference reference{{random.tree(3), random.tree(3)}};
    Problem problem(n, 1, 1);
    problem.add(-1, reference.rows[0]).add(0, reference.rows[1]);
    problem.useExpressionTreesForFunctionValues = seed % 2 == 0;
    const Values x = random.point();
    const std::string trace =
        "seed " + std::to_string(seed) + ": " + test::infix(reference.rows[0].node) + " and " +
        test::infix(reference.rows[1].node) + " at " + ::testing::PrintToString(x);
    SCOPED_TRACE(trace);

    const auto values = reference.along(x);
    const Values weights = {random.number(), random.number()};
    const bool skipTape = !std::isfinite(static_cast<double>(values[0].c[0])) ||
                          !std::isfinite(static_cast<double>(values[1].c[0]));
    if (skipTape) continue;  // a row that is not finite at the point says nothing of the others

    // Values, by each way of asking.
    expectNear(problem.calculateFunctionValue(-1, x, true), values[0].c[0], "tree value");
    expectNear(problem.calculateAllObjectiveFunctionValues(x, {}, {}, true, 0)[0], values[0].c[0],
               "value");
    expectNear(problem.calculateAllConstraintFunctionValues(x, {}, {}, false, 0)[0], values[1].c[0],
               "constraint value");

    // Gradients, the Jacobian and the Hessians.
    const Values objective = listOf(problem.calculateObjectiveFunctionGradient(x, -1, false));
    const SparseJacobianMatrix& jacobian =
        problem.calculateAllConstraintFunctionGradients(x, {}, {}, false, 1);
    Values constraint(n);
    for (int k = 0; k < jacobian.valueCount(); ++k)
      constraint[jacobian.indexes[k]] += jacobian.values[k];
    const Matrix lagrangian = dense(
        problem.calculateLagrangianHessian(x, Values{weights[0]}, Values{weights[1]}, false, 2), n);
    for (int j = 0; j < n; ++j) {
      const auto slopes = reference.coefficient(1, x, Reference::unit(j, n));
      expectNear(objective[j], slopes[0], "gradient " + std::to_string(j));
      expectNear(constraint[j], slopes[1], "Jacobian " + std::to_string(j));
      for (int i = 0; i <= j; ++i) {
        const Real expected =
            weights[0] * reference.hessian(0, i, j, x) + weights[1] * reference.hessian(1, i, j, x);
        expectNear(lagrangian[i][j], expected, "Hessian " + std::to_string(i) + std::to_string(j));
      }
    }
    const Matrix single = dense(problem.calculateHessian(x, 0, true), n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i <= j; ++i) {
        expectNear(single[i][j], reference.hessian(1, i, j, x), "row Hessian");
      }
    }

    // Sweeps of orders 0 to 3 over the nonlinear variables, each reverse one after the forward
    // ones below it.
    const std::map<int, int> nonlinear = problem.getAllNonlinearVariablesIndexMap();
    Values d1(n);
    Values d2(n);
    Values d3(n);
    for (const auto& [j, position] : nonlinear) {
      d1[j] = random.number(), d2[j] = random.number(), d3[j] = random.number();
    }
    const auto restricted = [&](const Values& all) {
      Values some;
      for (const auto& [j, position] : nonlinear) some.push_back(all[j]);
      return some;
    };
    const auto curve = reference.along(x, d1, d2, d3);
    const auto expectForward = [&](int p, const Values& coefficients) {
      const Values sweep = problem.forwardAD(p, restricted(coefficients));
      for (int r = 0; r < 2; ++r) {
        expectNear(sweep[r], curve[r].c[p],
                   "forwardAD " + std::to_string(p) + " of row " + std::to_string(r));
      }
    };
    const auto reverse = [&](int p) { return problem.reverseAD(p, weights); };
    const auto weighted = [&](const std::vector<Real>& rows) {
      return weights[0] * rows[0] + weights[1] * rows[1];
    };
    expectForward(0, x);
    const Values first = reverse(1);
    expectForward(1, d1);
    const Values second = reverse(2);
    expectForward(2, d2);
    const Values third = reverse(3);
    expectForward(3, d3);
    for (const auto& [i, k] : nonlinear) {
      const Values e = Reference::unit(i, n);
      const Real gradient = weighted(reference.coefficient(1, x, e));
      Real hessianTimesD1 = 0;
      Real hessianTimesD2 = 0;
      for (int j = 0; j < n; ++j) {
        const Real entry =
            weights[0] * reference.hessian(0, i, j, x) + weights[1] * reference.hessian(1, i, j, x);
        hessianTimesD1 += entry * d1[j];
        hessianTimesD2 += entry * d2[j];
      }
      expectNear(first[k], gradient, "reverseAD 1");
      expectNear(second[2 * k], gradient, "reverseAD 2");
      expectNear(second[2 * k + 1], hessianTimesD1, "reverseAD 2");
      expectNear(third[3 * k + 1], hessianTimesD1, "reverseAD 3");
      expectNear(third[3 * k + 2], weighted(reference.third(x, e, d1)) / 2 + hessianTimesD2,
                 "reverseAD 3");
    }
  }
}

// Functions of sums of many terms over a few variables, some nested in others: such a sum carries
// its curvature down through a twin of its terms, which must come to the same. The terms are
// shallow, as a function of a sum of large terms is as ill-conditioned as one likes.
TEST(DerivativeReference, WideSumsUnderFunctionsAgreeWithTaylorPolynomials) {
  constexpr int n = RandomTrees::kVariables;
  for (unsigned seed = 0; seed < 20 && !HasFailure(); ++seed) {
    RandomTrees random(seed);
    const auto wide = [&](int count, const std::function<Formula()>& term) {
      std::vector<Formula> terms;
      terms.reserve(count);
      for (int k = 0; k < count; ++k) terms.push_back(term());
      return call(NodeCode::sum, terms);
    };
    const Formula inner = call(NodeCode::sin, {wide(60, [&] { return random.tree(1) * 0.05; })});
    const Formula outer = wide(200, [&] {
      return random.below(10) == 0 ? inner : call(NodeCode::cos, {random.tree(1)}) * 0.01;
    });
    const Reference reference{{call(NodeCode::exp, {outer}), call(NodeCode::square, {inner})}};

    Problem problem(n, 1, 1);
    problem.add(-1, reference.rows[0]).add(0, reference.rows[1]);
    const Values x = random.point();
    const Values weights = {random.number(), random.number()};
    SCOPED_TRACE("seed " + std::to_string(seed) + " at " + ::testing::PrintToString(x));

    const Matrix hessian = dense(
        problem.calculateLagrangianHessian(x, Values{weights[0]}, Values{weights[1]}, true, 2), n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i <= j; ++i) {
        const Real expected =
            weights[0] * reference.hessian(0, i, j, x) + weights[1] * reference.hessian(1, i, j, x);
        expectNear(hessian[i][j], expected, "Hessian " + std::to_string(i) + std::to_string(j));
      }
    }
  }
}

}  // namespace
}  // namespace qv::formulas
