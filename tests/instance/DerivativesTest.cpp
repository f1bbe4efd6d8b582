/*
 * Checks values, gradients, Hessians and Taylor sweeps of problems built from formula trees. Small
 * random problems are held against finite differences, and special points, nests and very large
 * rows against closed forms or recurrences worked out in the tests. A request carries a flag that
 * says whether its point is new; with false it builds on the point of an earlier request, so the
 * order of calls matters. The sweeps have an order too: a forward or reverse sweep of order p
 * needs the forward one of order p-1. Most comparisons go through expectClose, after gradientOf or
 * dense has spread a sparse result.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <list>
#include <numeric>
#include <random>

#include "Formulas.h"
#include "support/TestSupport.h"

namespace qv::formulas {
namespace {

using testing::ElementsAre;

/// Formulas over all kinds that can be differentiated, kept inside their domains.
class RandomFormulas {
 public:
  // The helper fill relies on this being 5: it draws variable indexes with below(5) and gives a
  // matrix of six column starts.
  static constexpr int kVariables = 5;

  explicit RandomFormulas(int seed) : engine(seed) {}

  // A draw from 0 to count - 1; count must be positive, as it is the divisor.
  int below(int count) { return static_cast<int>(engine() % count); }
  // Runs from about -1.003 to 1.003. The added 1e-4 keeps it off zero: a draw of 1000 gives 1e-4,
  // and no other whole number over 997 cancels it.
  double number() { return (below(2001) - 1000) / 997.0 + 1e-4; }

  Values numbers(int count) {
    Values values(count);
    for (double& value : values) value = number();
    return values;
  }

  // Draws a tree at most depth levels of these choices deep. At depth 0 it ends in a leaf, a
  // number once in four draws and a scaled variable otherwise.
  Formula formula(int depth) {
    if (depth == 0) return below(4) == 0 ? Formula(number()) : x(below(kVariables), number());
    // The operand's depth lies between 0 and depth - 1. At depth 4 it is 3 when below(2) gives 0,
    // and 3 minus a draw of 0 to 3 otherwise, so the recursion ends and branches differ in length.
    const auto any = [&] { return formula(depth - 1 - below(2) * below(depth)); };
    // At least 0.7, which keeps divisors, roots and logarithms well away from zero, where finite
    // differences would be useless.
    const auto positive = [&] { return call(NodeCode::square, {any()}) + 0.7; };
    // Zero to three operands, so empty sums and products occur as well.
    const auto some = [&] {
      std::vector<Formula> operands;
      for (int count = below(4); count > 0; --count) operands.push_back(any());
      return operands;
    };
    const NodeCode code = kNodeKinds[below(sizeOf(kNodeKinds))].code;
    switch (code) {
      case NodeCode::plus:
      case NodeCode::minus:
      case NodeCode::times:
        return call(code, {any(), any()});
      case NodeCode::divide:
        return call(code, {any(), positive()});
      case NodeCode::sum:
      case NodeCode::product:
        return call(code, some());
      case NodeCode::sqrt:
      case NodeCode::ln:
        return call(code, {positive()});
      case NodeCode::abs:
        // The factor is -0.5 or 0.5, so the argument is at least 0.35 in size and a difference
        // step cannot cross the kink at 0.
        return call(code, {call(NodeCode::times, {below(2) - 0.5, positive()})});
      case NodeCode::negate:
      case NodeCode::square:
      case NodeCode::sin:
      case NodeCode::cos:
      case NodeCode::erf:
        return call(code, {any()});
      case NodeCode::exp:
        // The sine bounds the exponent by 1 in size, so nested exponentials cannot overflow.
        return call(code, {call(NodeCode::sin, {any()})});
      case NodeCode::pi:
      case NodeCode::e:
        // These two are constants without operands; as divisors of a random formula they still
        // leave something to differentiate.
        return call(NodeCode::divide, {any(), call(code, {})});
      case NodeCode::power:
        return call(code, {positive(), call(NodeCode::cos, {any()})});
      // The three branching kinds cannot be differentiated, so their draws serve for further forms
      // of power instead. This one has a whole exponent from 0 to 5 over a base that may be
      // negative or zero.
      case NodeCode::min:
        return call(NodeCode::power, {call(NodeCode::sin, {any()}), 1.0 * below(6)});
      case NodeCode::max:
        // Exponents from 0 down to -3.5 in steps of one half, over a base that is never below 0.7.
        return call(NodeCode::power, {positive(), -below(8) / 2.0});
      case NodeCode::allDiff:
        return call(NodeCode::power, {1.3, call(NodeCode::sin, {any()})});
      default:
        return call(NodeCode::times, {any(), any()});
    }
  }

  // Every draw advances this engine, so a formula depends on the seed and on all draws made before
  // it.
  std::mt19937 engine;
};

/// Two objectives and three constraints, of which the second is linear.
void fill(Problem& problem, int seed) {
  RandomFormulas random(seed);
  // Negative rows are objectives, the others constraints. Row 2 comes twice, so its two
  // expressions have to add up, and row 1 is left out here and among the quadratic terms, which
  // keeps it linear.
  for (const int row : {2, -1, 0, -2, 2}) problem.add(row, random.formula(4));
  for (const int row : {0, -1, 0}) {
    test::addQuadraticTerm(problem, {row, random.below(5), random.below(5), random.number()});
  }
  // By columns: x0 has entries in rows 0 and 1, x1 in row 2, x2 none, x3 in rows 2 and 0, and x4
  // in row 1. Row 1 is thus a combination of x0 and x4.
  test::setMatrix(problem, true, {0, 2, 3, 3, 5, 6}, {0, 1, 2, 2, 0, 1}, random.numbers(6));
  problem.addObjective(-1, "", "min", 2, 1, test::sparse({3, 0}, random.numbers(2)));
}

// Brings both kinds of row to one dense form. A constraint's gradient comes as index and value
// pairs, which are added into a vector of zeros, so variables without an entry read 0.
Values gradientOf(QVInstance& instance, int row, const Values& point, bool isNew) {
  if (row < 0) return listOf(instance.calculateObjectiveFunctionGradient(point, row, isNew));
  const SparseVector sparse = instance.calculateConstraintFunctionGradient(point, row, isNew);
  Values gradient(point.size());
  for (int k = 0; k < sparse.count(); ++k) gradient[sparse.indexes[k]] += sparse.values[k];
  return gradient;
}

// Computes (f(x + h) - f(x - h)) / 2h along variable j. The point is a copy, moved up by h and
// then down by 2h. For t^2 at 3 this gives (9.000006 - 8.999994) / 0.000002 = 6.
double centralDifference(Values point, int j, const std::function<double(const Values&)>& f) {
  constexpr double kStep = 1e-6;
  point[j] += kStep;
  const double above = f(point);
  point[j] -= 2 * kStep;
  return (above - f(point)) / (2 * kStep);
}

// The tolerance is absolute near zero and relative for large values: 1e-6 where 0 is expected,
// about 1e-3 where 1000 is. A NaN fails, as no comparison with it holds.
void expectClose(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-6 * (1 + std::abs(expected)));
}

// Two problems are filled from one seed. The requests under test go to problem in random order,
// while reference answers the shifted points of the differences, so these do not disturb what
// problem keeps between requests. Gradients are checked against differences of values, and
// Hessians against differences of gradients.
TEST(Derivatives, AgreeWithFiniteDifferencesInAnyOrderOfRequests) {
  constexpr int n = RandomFormulas::kVariables;
  for (int seed = 0; seed < 150 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    Problem problem(n, 2, 3);
    Problem reference(n, 2, 3);
    fill(problem, seed);
    fill(reference, seed);
    problem.useExpressionTreesForFunctionValues = seed % 2 == 0;
    // A second stream for points and requests. The negative seed wraps to a large unsigned one;
    // for seed 0 both streams are the same.
    RandomFormulas random(-seed);

    Values point;
    const auto value = [&](int row, const Values& at) {
      return reference.calculateFunctionValue(row, at, true);
    };
    const auto expectGradient = [&](int row, const Values& gradient) {
      for (int j = 0; j < n; ++j) {
        expectClose(gradient[j],
                    centralDifference(point, j, [&](const Values& at) { return value(row, at); }));
      }
    };
    // The weights are those of the rows -2 to 2.
    const auto expectHessian = [&](const Values& weights, const SparseHessianMatrix* hessian) {
      const Matrix matrix = dense(hessian, n);
      for (int i = 0; i < n; ++i) {
        // Component i of the weighted gradient over all five rows, whose difference along j is the
        // Hessian entry (i, j). Row -2 comes first and announces the new point; the other four
        // rows then reuse it.
        const auto partial = [&](const Values& at) {
          double sum = 0;
          for (int row = -2; row < 3; ++row) {
            sum += weights[row + 2] * gradientOf(reference, row, at, row == -2)[i];
          }
          return sum;
        };
        for (int j = 0; j <= i; ++j)
          expectClose(matrix[i][j], centralDifference(point, j, partial));
      }
    };

    for (int request = 0; request < 12; ++request) {
      // The first request has to be new because point is still empty. Later ones move it about
      // once in three times, and otherwise pass the same point with false.
      const bool isNew = request == 0 || random.below(3) == 0;
      if (isNew) point = random.numbers(n);
      const int row = random.below(5) - 2;
      Values w = random.numbers(5);
      switch (random.below(6)) {
        case 0:
          expectClose(problem.calculateFunctionValue(row, point, isNew), value(row, point));
          break;
        case 1:
          // Objective values are listed from row -1 downwards, so index 1 is row -2. This call
          // settles the point, and the constraint request after it may therefore say false.
          expectClose(problem.calculateAllObjectiveFunctionValues(point, {}, {}, isNew, 0)[1],
                      value(-2, point));
          expectClose(problem.calculateAllConstraintFunctionValues(point, false)[0],
                      value(0, point));
          break;
        case 2:
          expectGradient(row, gradientOf(problem, row, point, isNew));
          break;
        case 3:
          expectGradient(
              -1, problem.calculateAllObjectiveFunctionGradients(point, {}, {}, isNew, 1)[0]);
          break;
        case 4:
          // The weights in w start at row -2, but the objectives are passed in the order -1, -2,
          // hence w[1] before w[0]. The last three belong to the constraints.
          expectHessian(w, problem.calculateLagrangianHessian(point, Values{w[1], w[0]},
                                                              std::span(w).last(3), isNew, 2));
          break;
        default:
          // The Hessian of a single row equals the weighted one with weight 1 on that row and 0
          // elsewhere, so the same check serves.
          std::ranges::fill(w, 0);
          w[row + 2] = 1;
          expectHessian(w, problem.calculateHessian(point, row, isNew));
      }
    }
  }
}

TEST(Derivatives, SweepsAgreeWithTheSparseResults) {
  for (int seed = 0; seed < 100 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    constexpr int n = RandomFormulas::kVariables;
    RandomFormulas random(seed);
    Problem problem(n, 1, 0);
    // The added product makes all five variables nonlinear whatever the random part holds. Sweeps
    // take one value for each nonlinear variable, so positions and variable indexes then agree.
    problem.add(-1, random.formula(5) + x(0) * x(1) * x(2) * x(3) * x(4));
    const Values point = random.numbers(n);
    const Values direction = random.numbers(n);

    const double value = problem.calculateFunctionValue(-1, point, true);
    const Values gradient = gradientOf(problem, -1, point, false);
    const Matrix hessian = dense(problem.calculateHessian(point, -1, false), n);
    const auto along = [&](const Values& v) {
      return std::inner_product(v.begin(), v.end(), direction.begin(), 0.0);
    };

    // The sweeps go up in pairs: forward 0 allows reverse 1, and forward 1 allows reverse 2.
    expectClose(problem.forwardAD(0, point)[0], value);
    expectClose(problem.reverseAD(1, Values{1})[2], gradient[2]);
    expectClose(problem.forwardAD(1, direction)[0], along(gradient));
    const Values second = problem.reverseAD(2, Values{3});
    for (int i = 0; i < n; ++i) {
      // A reverse sweep of order 2 returns two numbers for each variable: the weighted gradient
      // entry, then the weighted Hessian row times the direction of the forward sweep. The weight
      // of 3 shows in both.
      expectClose(second[2 * i], 3 * gradient[i]);
      expectClose(second[2 * i + 1], 3 * along(hessian[i]));
    }
  }
}

TEST(Derivatives, HoldAtAwkwardPoints) {
  const Formula u = x(0);
  const Formula erf = call(NodeCode::erf, {u});
  const struct {
    Formula formula;
    // Expected results of the formula at this point, up to the second derivative. For u^-1 at -2
    // they are -1/2, -1/4 and 2/(-8) = -1/4. The huge whole exponents at -1 test parity: an odd p
    // gives the value -1, the slope p and the second derivative -p(p - 1).
    double at, value, first, second;
  } cases[] = {
      {power(u, 2), -3, 9, -6, 2},
      {power(u, 3), -2, -8, 12, -12},
      {power(u, 6), -1, 1, -6, 30},
      {power(u, -1), -2, -0.5, -0.25, -0.25},
      {power(u, call(NodeCode::negate, {2})), -2, 0.25, 0.25, 0.375},
      {power(u, 0), 0, 1, 0, 0},
      {power(u, 1), 0, 0, 1, 0},
      {power(u, 2), 0, 0, 0, 2},
      {power(u, 3), 0, 0, 0, 0},
      {power(u, 4), 0, 0, 0, 0},
      {power(u, 2.5), 0, 0, 0, 0},
      {power(u, 1.5), 0x1p-80, 0x1p-120, 0x1.8p-40, 0x1.8p39},
      {power(u, 2147483647), -1, -1, 2147483647, -2147483647.0 * 2147483646},
      {power(u, 3000000001), -1, -1, 3000000001, -3000000001.0 * 3000000000},
      {power(u, 1e48), 0, 0, 0, 0},
      {power(u, 1e48), -1, 1, -1e48, 1e96},
      {power(u, -1e300), 2, 0, 0, 0},
      {power(0, 1 / u), 2, 0, 0, 0},
      {power(call(NodeCode::square, {u}), u * u + 2), 0, 0, 0, 0},
      {call(NodeCode::abs, {u}), -2, 2, -1, 0},
      {power(call(NodeCode::abs, {u}), 7.0 / 3), 0, 0, 0, 0},
      {erf, 0, 0, kErfLinear, 0},
      {erf, 1e3, 1, 0, 0},
      {erf, -1e200, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula.node->getNonlinearExpressionInXML() + " at " + std::to_string(c.at));
    Problem problem(1, 1, 0);
    problem.add(-1, c.formula);
    // Evaluates up to second order at an ordinary point first, so the awkward one is met by an
    // instance that already holds results from elsewhere.
    problem.getIterateResults(Values{0.5}, Values{1}, {}, true, 2);
    const Values point = {c.at};
    EXPECT_DOUBLE_EQ(problem.calculateAllObjectiveFunctionValues(point, {}, {}, true, 0)[0],
                     c.value);
    EXPECT_DOUBLE_EQ(gradientOf(problem, -1, point, false)[0], c.first);
    EXPECT_DOUBLE_EQ(dense(problem.calculateHessian(point, -1, false), 1)[0][0], c.second);
  }
}

/// The derivative of erf(a) = tanh(a (kErfLinear + kErfCubic a^2)), in long double.
long double erfSlope(long double a) {
  // With s = a (kErfLinear + kErfCubic a^2), the slope is (1 - tanh(s)^2) s'. At a = 0 this leaves
  // kErfLinear.
  const long double t = std::tanh(a * (kErfLinear + kErfCubic * a * a));
  return (1 - t * t) * (kErfLinear + 3 * kErfCubic * a * a);
}

// Each request gives the same value, and where there is one, the same derivative: the gradient,
// the Jacobian, and sweeps forward of order 1 and back of orders 1 and 2.
TEST(Derivatives, AgreeAtPowersOfBasesAtOrBelowZeroAndAtErfNearZero) {
  const Formula erf = call(NodeCode::erf, {x(0)});
  // The same points as in the cases below, but in long double. The expected slopes drop the cubic
  // term inside tanh, whose relative size is of the order of a^2, 1e-18 for 1e-9.
  const long double tiny[] = {1e-9L, 1e-12L, 1e-16L, 1e-13L};
  const struct {
    Formula formula;
    Values at;
    double value;
    // For a negative base the derivative by the exponent takes the logarithm of the base's
    // absolute value. At (-2)^2 the entries are 2 * (-2) = -4 and 4 log 2, and at (-2)^3 they are
    // 3 * 4 = 12 and -8 log 2.
    Values gradient;  // empty where the derivatives are not all finite
  } cases[] = {
      {call(NodeCode::ln, {erf}),
       {1e-9},
       std::log(erfApproximation(1e-9)),
       {static_cast<double>(erfSlope(tiny[0]) / std::tanh(tiny[0] * kErfLinear))}},
      {call(NodeCode::ln, {erf}),
       {1e-12},
       std::log(erfApproximation(1e-12)),
       {static_cast<double>(erfSlope(tiny[1]) / std::tanh(tiny[1] * kErfLinear))}},
      {call(NodeCode::ln, {erf}), {1e-16}, std::log(erfApproximation(1e-16)), {1e16}},
      {call(NodeCode::square, {erf}),
       {1e-13},
       std::pow(erfApproximation(1e-13), 2),
       {static_cast<double>(2 * std::tanh(tiny[3] * kErfLinear) * erfSlope(tiny[3]))}},
      {power(0, x(0)), {2}, 0, {0}},
      {power(0, x(0)), {0}, 1, {}},
      {power(-2, x(0)), {3}, -8, {-8 * std::log(2.0)}},
      {power(x(0), x(1)), {-2, 2}, 4, {-4, 4 * std::log(2.0)}},
      {power(x(0), x(1)), {-2, 3}, -8, {12, -8 * std::log(2.0)}},
      {power(x(0), x(1)), {0, 2}, 0, {0, 0}},
      {power(x(0), x(1)), {-2, 0.5}, NAN, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(test::infix(c.formula.node) + " at " + testing::PrintToString(c.at));
    const int n = sizeOf(c.at);
    Problem problem(n, 1, 1);
    // The same formula serves as objective and as constraint, so the gradient and the Jacobian
    // paths answer the same question.
    problem.add(-1, c.formula).add(0, c.formula);
    const auto expectValue = [&](double value) {
      // NaN is unequal to itself, so it needs a check of its own.
      if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(value));
      } else {
        EXPECT_DOUBLE_EQ(value, c.value);
      }
    };
    expectValue(problem.calculateFunctionValue(-1, c.at, true));
    expectValue(problem.calculateAllObjectiveFunctionValues(c.at, {}, {}, true, 0)[0]);
    expectValue(problem.forwardAD(0, c.at)[0]);
    if (c.gradient.empty()) continue;

    // To the last few bits: the powers go through a logarithm and an exponential.
    const auto expectNearly = [](double actual, double expected) {
      // The tolerance is purely relative, so an expected 0 has to be met exactly.
      EXPECT_NEAR(actual, expected, 1e-14 * std::abs(expected));
    };
    // One weight for each nonlinear row, objective first; this picks out the objective.
    const Values weights = {1, 0};
    const Values gradient = gradientOf(problem, -1, c.at, true);
    const Values jacobian = gradientOf(problem, 0, c.at, false);
    const Values first = problem.reverseAD(1, weights);
    for (int j = 0; j < n; ++j) {
      expectNearly(gradient[j], c.gradient[j]);
      expectNearly(jacobian[j], c.gradient[j]);
      expectNearly(first[j], c.gradient[j]);
      Values direction(n);
      direction[j] = 1;
      // Starts again from order 0 for each unit direction. Forward order 1 then gives the slope
      // along variable j, and entry 2 * j of the reverse sweep gives the same number.
      problem.forwardAD(0, c.at);
      expectNearly(problem.forwardAD(1, direction)[0], c.gradient[j]);
      expectNearly(problem.reverseAD(2, weights)[2 * j], c.gradient[j]);
    }
  }
}

TEST(Derivatives, ATermThatIsNotFiniteHarmsNoOther) {
  Problem problem(3, 1, 2);
  problem.add(-1, call(NodeCode::sqrt, {x(0)}) + power(x(2), 3));
  problem.add(0, power(x(1) + x(2), 0.5));
  problem.add(1, power(x(1), 4) + power(x(2), 3));
  const Values point = {0, -2, 1};
  // Accepts infinity and NaN alike: at this point the slope of the root of x0 is infinite, while
  // x1 + x2 = -1 has no real root at all.
  const auto notFinite = testing::Truly([](double value) { return !std::isfinite(value); });

  EXPECT_THAT(gradientOf(problem, -1, point, true), ElementsAre(notFinite, 0, 3));
  EXPECT_THAT(gradientOf(problem, 0, point, false), ElementsAre(0, notFinite, notFinite));
  EXPECT_THAT(gradientOf(problem, 1, point, false), ElementsAre(0, -32, 3));
  // The two rows with trouble have weight 0, yet multiplying an infinite or NaN entry by 0 would
  // give NaN. The expected zeros thus demand that such rows stay out of the sum. Row 1 leaves 12 *
  // (-2)^2 = 48 and 6 * 1 = 6.
  EXPECT_EQ(dense(problem.calculateLagrangianHessian(point, Values{0}, Values{0, 1}, false, 2), 3),
            (Matrix{{0, 0, 0}, {0, 48, 0}, {0, 0, 6}}));
}

TEST(Derivatives, HessianStructureHasOnlyWhatCanBeNonzero) {
  using Entries = std::vector<std::pair<int, int>>;
  // Entries are pairs of the upper triangle, ordered by row and then column. The quotient x3 / x1
  // has no (3, 3), being linear in x3, and an exponent of 0 or 1 or a factor of 0 removes the
  // curvature of its term.
  const std::pair<Formula, Entries> cases[] = {
      {x(0) * x(1) + x(1) * x(1), {{0, 1}, {1, 1}}},
      {x(9) * x(4), {{4, 9}}},
      {x(3) / x(1), {{1, 1}, {1, 3}}},
      {x(2) * (x(5) + x(0) + x(7)), {{0, 2}, {2, 5}, {2, 7}}},
      {x(0) * x(1) * x(2), {{0, 1}, {0, 2}, {1, 2}}},
      {2 * (power(x(6), 3) + x(1) + power(x(4), 1)), {{6, 6}}},
      {call(NodeCode::exp, {x(8) + x(3)}), {{3, 3}, {3, 8}, {8, 8}}},
      {call(NodeCode::abs, {x(0) + x(1) * x(2)}), {{1, 2}}},
      {power(x(0) * x(1), 0) + 0 * (x(2) * x(3)), {}},
  };
  for (const auto& [formula, expected] : cases) {
    Problem problem(10, 0, 1);
    const SparseHessianMatrix& hessian =
        *problem.add(0, formula).getLagrangianHessianSparsityPattern();
    Entries entries;
    for (int k = 0; k < hessian.count(); ++k)
      entries.emplace_back(hessian.rows[k], hessian.columns[k]);
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(problem.getADSparsityHessian(), sizeOf(expected));
  }
}

// Quadratic time or memory, or recursion, would end these.
TEST(Derivatives, ScaleToARowOfAMillionTerms) {
  constexpr int n = 1'000'000;
  Problem problem(n, 0, 1);
  // The row is the sum of 2 xj x0, where j = 0 gives 2 x0^2. At ones the slope by x0 is 4 + 2 (n -
  // 1) = 2n + 2, and the Hessian has 4 at (0, 0) and 2 at each (0, j).
  for (int j = 0; j < n; ++j) test::addQuadraticTerm(problem, {0, j, 0, 2});
  const Values point(n, 1);

  EXPECT_EQ(problem.calculateAllConstraintFunctionValues(point, true)[0], 2 * n);
  EXPECT_EQ(problem.calculateConstraintFunctionGradient(point, 0, false).values[0], 2 * n + 2);
  const SparseHessianMatrix& hessian = *problem.calculateHessian(point, 0, false);
  ASSERT_EQ(hessian.count(), n);
  EXPECT_THAT(listOf(std::span(hessian.values).first(2)), ElementsAre(4, 2));
}

TEST(Derivatives, ScaleToAWideAndDeepTermWithoutTapeFiles) {
  const test::TemporaryDirectory directory;
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(directory.path());
  // A directory's write time changes when an entry is created or removed in it. Setting it an hour
  // back makes such a change show even on a file system with coarse times.
  const auto untouched = std::filesystem::last_write_time(".") - std::chrono::hours(1);
  std::filesystem::last_write_time(".", untouched);

  constexpr int n = 200'000;  // more than the library's default buffers hold
  Formula sum = 0;
  // Each step wraps the sum so far in another addition, so the tree is as deep as it is wide.
  for (int j = 1; j < n; ++j) sum = power(x(j), j % 2 == 0 ? 7 : 2.5) + sum;
  Problem problem(n, 1, 0);
  problem.add(-1, x(0) * sum);
  const Values point(n, 1);

  const SparseHessianMatrix& hessian = *problem.calculateHessian(point, -1, true);
  // Each variable but x0 contributes a pair with x0 and a diagonal entry. The first value is the
  // slope of x1^2.5 at 1, the last 2.5 * 1.5 = 3.75, as n - 1 is odd.
  EXPECT_EQ(hessian.count(), 2 * (n - 1));
  EXPECT_EQ(hessian.values[0], 2.5);
  EXPECT_EQ(hessian.values[hessian.count() - 1], 3.75);
  // Along a direction of ones, each odd j adds 1 + 2.5 and each even j adds 1 + 7. There are n / 2
  // odd ones and n / 2 - 1 even ones.
  EXPECT_THAT(problem.forwardAD(1, point), ElementsAre(3.5 * n / 2 + 8 * (n / 2.0 - 1)));
  EXPECT_EQ(problem.reverseAD(2, Values{1}).back(), 6.25);

  EXPECT_TRUE(std::filesystem::last_write_time(".") == untouched);  // not even for a moment
  // The working directory belongs to the whole process, so later tests would otherwise run in the
  // temporary one.
  std::filesystem::current_path(home);
}

/// The row a[n-1] of a nest a[0] = x0, a[k] = x[k] + sin(a[k-1]) for odd k and x[k] cos(a[k-1])
/// for even k, as an nl file's recurrence of defined variables gives it.
Formula nest(int n) {
  // For n = 3 the result is x2 cos(x1 + sin(x0)). With n = 1 it is x0 alone, a linear row.
  Formula a = x(0);
  for (int k = 1; k < n; ++k) {
    a = k % 2 == 1 ? x(k) + call(NodeCode::sin, {a}) : x(k) * call(NodeCode::cos, {a});
  }
  return a;
}

Values nestPoint(int n) {
  Values point(n);
  // Values between -0.1 and 0.7 that differ from level to level yet are the same in every run.
  for (int k = 0; k < n; ++k) point[k] = 0.3 + 0.4 * std::sin(k);
  return point;
}

/// A number with its gradient and Hessian by n variables, all dense.
struct SecondOrder {
  double value;
  Values gradient;
  Matrix hessian;

  // Starts as the variable itself: a unit gradient and a Hessian of zeros.
  SecondOrder(int n, int variable, double at) : value(at), gradient(n), hessian(n, Values(n)) {
    gradient[variable] = 1;
  }

  /// f(this), given f, f' and f'' there.
  void apply(double f, double slope, double curvature) {
    // The Hessian goes first because it needs the gradient from before the call: the new entry is
    // f' H + f'' g g^T. Scaling the gradient earlier would put extra factors of f' into the second
    // term.
    for (std::size_t i = 0; i < gradient.size(); ++i) {
      for (std::size_t j = 0; j < gradient.size(); ++j) {
        hessian[i][j] = slope * hessian[i][j] + curvature * gradient[i] * gradient[j];
      }
    }
    for (double& entry : gradient) entry *= slope;
    value = f;
  }

  void add(const SecondOrder& b) {
    for (std::size_t i = 0; i < gradient.size(); ++i) {
      for (std::size_t j = 0; j < gradient.size(); ++j) hessian[i][j] += b.hessian[i][j];
      gradient[i] += b.gradient[i];
    }
    value += b.value;
  }

  void multiply(const SecondOrder& b) {
    // The order matters here as well: the Hessian reads the old gradient and value, the gradient
    // reads the old value, and the value changes last.
    for (std::size_t i = 0; i < gradient.size(); ++i) {
      for (std::size_t j = 0; j < gradient.size(); ++j) {
        hessian[i][j] = b.value * hessian[i][j] + value * b.hessian[i][j] +
                        gradient[i] * b.gradient[j] + b.gradient[i] * gradient[j];
      }
    }
    for (std::size_t i = 0; i < gradient.size(); ++i) {
      gradient[i] = b.value * gradient[i] + value * b.gradient[i];
    }
    value *= b.value;
  }
};

SecondOrder nestByHand(const Values& point) {
  const int n = sizeOf(point);
  SecondOrder a(n, 0, point[0]);
  for (int k = 1; k < n; ++k) {
    // Kept aside because apply overwrites a.value. The steps mirror those of nest, a function of
    // the level below and then the sum or product with variable k.
    const double u = a.value;
    SecondOrder variable(n, k, point[k]);
    if (k % 2 == 1) {
      a.apply(std::sin(u), std::cos(u), -std::sin(u));
      a.add(variable);
    } else {
      a.apply(std::cos(u), -std::sin(u), -std::cos(u));
      a.multiply(variable);
    }
  }
  return a;
}

TEST(Derivatives, FollowNestsToAnyDepth) {
  for (const int n : {1, 2, 3, 8, 61, 200}) {
    SCOPED_TRACE(n);
    Problem problem(n, 1, 1);
    problem.add(-1, nest(n)).add(0, 2 * nest(n));
    const Values point = nestPoint(n);
    const SecondOrder expected = nestByHand(point);

    expectClose(problem.calculateFunctionValue(-1, point, true), expected.value);
    expectClose(problem.calculateAllConstraintFunctionValues(point, {}, {}, false, 0)[0],
                2 * expected.value);
    const Values gradient = gradientOf(problem, -1, point, false);
    const Values jacobianRow = gradientOf(problem, 0, point, false);
    // The constraint is twice the objective, so weights of 3 and -1 give 3H - 2H = H, which can be
    // compared with the expected Hessian directly.
    const Matrix hessian =
        dense(problem.calculateLagrangianHessian(point, Values{3}, Values{-1}, false, 2), n);
    for (int i = 0; i < n; ++i) {
      expectClose(gradient[i], expected.gradient[i]);
      expectClose(jacobianRow[i], 2 * expected.gradient[i]);
      for (int j = 0; j < n; ++j) expectClose(hessian[i][j], expected.hessian[i][j]);
    }
  }
}

// The derivatives of a nest by the variables of every level: laid out level by level they would
// take n^2 entries, more than an array can index.
TEST(Derivatives, ScaleToANestOfAHundredThousandLevels) {
  constexpr int n = 100'000;
  Problem problem(n, 0, 1);
  problem.add(0, nest(n));
  const Values point = nestPoint(n);

  // Backwards through the recurrence.
  Values levels(n);
  levels[0] = point[0];
  for (int k = 1; k < n; ++k) {
    levels[k] =
        k % 2 == 1 ? point[k] + std::sin(levels[k - 1]) : point[k] * std::cos(levels[k - 1]);
  }
  Values expected(n);
  double adjoint = 1;
  // Here adjoint is the derivative of the top level by level k. The entry for x[k] is read off
  // before adjoint moves down one level, and what remains after the loop is the derivative by x0,
  // the bottom level.
  for (int k = n - 1; k > 0; --k) {
    const double below = levels[k - 1];
    expected[k] = adjoint * (k % 2 == 1 ? 1 : std::cos(below));
    adjoint *= k % 2 == 1 ? std::cos(below) : -point[k] * std::sin(below);
  }
  expected[0] = adjoint;

  expectClose(problem.calculateAllConstraintFunctionValues(point, {}, {}, true, 0)[0],
              levels.back());
  const Values gradient = gradientOf(problem, 0, point, false);
  // Stops at the first mismatch, which would otherwise be followed by up to a hundred thousand
  // more.
  for (int k = 0; k < n && !HasFailure(); ++k) expectClose(gradient[k], expected[k]);
}

/// A nest of n levels f[k] = g (0.5 + f[k-1]) with f[1] = g, for g = sin(x0) on the left or the
/// right of the product, or g = x0 x1 on the left (the Horner form), whose Hessians are 1 x 1 or
/// 2 x 2. Laid out level by level, a nest's entries can pair every two levels.
struct ProductNest {
  enum Shape { leftFunction, rightFunction, horner } shape;

  Formula factor() const { return shape == horner ? x(0) * x(1) : call(NodeCode::sin, {x(0)}); }

  Formula formula(int n) const {
    Formula f = factor();
    for (int k = 1; k < n; ++k)
      f = shape == rightFunction ? (0.5 + f) * factor() : factor() * (0.5 + f);
    return f;
  }

  /// The Hessian at x0 = x1 = a, through the derivatives by g.
  Matrix hessian(int n, double a) const {
    // Treats the nest as a function of g alone. The order of the three updates is essential:
    // curvature needs the slope of the level below, and slope needs its f. For n = 2, f = 0.5 g +
    // g^2, and the loop gives the slope 0.5 + 2g and the curvature 2.
    const double g = shape == horner ? a * a : std::sin(a);
    double f = g;
    double slope = 1;
    double curvature = 0;
    for (int k = 1; k < n; ++k) {
      curvature = 2 * slope + g * curvature;
      slope = 0.5 + f + g * slope;
      f = g * (0.5 + f);
    }
    // The chain rule f' g'' + f'' g'^2, with g'' = -sin(a) and g' = cos(a).
    if (shape != horner) return {{slope * -std::sin(a) + curvature * std::cos(a) * std::cos(a)}};
    // For g = x0 x1 both first derivatives are a and the mixed one is 1, so the slope enters off
    // the diagonal only.
    const double mixed = curvature * a * a + slope;
    return {{curvature * a * a, mixed}, {mixed, curvature * a * a}};
  }
};

TEST(Derivatives, ScaleToNestsOfProductsOfAHundredThousandLevels) {
  constexpr int n = 100'000;
  for (const auto shape :
       {ProductNest::leftFunction, ProductNest::rightFunction, ProductNest::horner}) {
    SCOPED_TRACE(shape);
    const ProductNest nest{shape};
    const int size = shape == ProductNest::horner ? 2 : 1;
    Problem problem(size, 0, 1);
    problem.add(0, nest.formula(n));
    // At 0.7 the factor g is about 0.64 or exactly 0.49 in decimal terms; being below 1, it lets
    // the levels converge instead of growing without bound.
    const Values point(size, 0.7);

    const Matrix hessian = dense(problem.calculateHessian(point, 0, true), size);
    const Matrix expected = nest.hessian(n, 0.7);
    for (int i = 0; i < size; ++i) {
      for (int j = 0; j < size; ++j) expectClose(hessian[i][j], expected[i][j]);
    }
    // The count covers one triangle: three entries for a 2 x 2 Hessian.
    EXPECT_EQ(problem.getADSparsityHessian(), size == 1 ? 1 : 3);
  }
}

// A function of a sum of many functions of one variable: in pairs of terms, its Hessian's one entry
// would take n^2 / 2 pushes, more than an array can index.
TEST(Derivatives, ScaleToAFunctionOfAHundredThousandFunctionsOfOneVariable) {
  constexpr int n = 100'000;
  constexpr double kStep = 1e-6;
  Formula sum = 0;
  for (int k = 1; k <= n; ++k) sum = call(NodeCode::sin, {x(0, k * kStep)}) * (1.0 / n) + sum;
  Problem problem(1, 1, 0);
  problem.add(-1, call(NodeCode::exp, {sum}));
  const double at = 0.3;

  double value = 0;
  double slope = 0;
  double curvature = 0;
  for (int k = 1; k <= n; ++k) {
    const double a = k * kStep;
    value += std::sin(a * at) / n;
    slope += a * std::cos(a * at) / n;
    curvature -= a * a * std::sin(a * at) / n;
  }
  const SparseHessianMatrix& hessian = *problem.calculateHessian(Values{at}, -1, true);
  ASSERT_EQ(hessian.count(), 1);
  // With S the sum, the second derivative of exp(S) is exp(S) (S'^2 + S''). The loop above gathers
  // S, S' and S'' term by term.
  expectClose(hessian.values[0], std::exp(value) * (slope * slope + curvature));
}

TEST(Derivatives, RefuseAHessianBeyondWhatAnArrayIndexesBeforeLayingItOut) {
  // With the diagonal there are 70,000 * 70,001 / 2 = 2,450,035,000 entries, above 2,147,483,647,
  // the largest 32-bit signed integer.
  constexpr int n = 70'000;  // n^2 / 2 entries
  Formula sum = 0;
  for (int j = 0; j < n; ++j) sum = x(j) + sum;
  Problem problem(n, 1, 0);
  problem.add(-1, call(NodeCode::exp, {sum}));
  const Values point(n, 0);

  // The gradient has just n entries and is still given; at zero each is exp(0) = 1.
  EXPECT_EQ(gradientOf(problem, -1, point, true)[n - 1], 1);
  for (int request = 0; request < 2; ++request) {  // the second meets the same bound
    EXPECT_EQ(test::errorOf([&] { problem.getLagrangianHessianSparsityPattern(); }),
              "the Hessian has too many entries");
  }
}

TEST(Derivatives, ManyInstancesKeepTheirTapesApart) {
  std::list<Problem> problems;
  for (int i = 0; i < 80; ++i) {
    // Problem i has slope i at 0. Its forward sweep runs now, but the reverse one follows after
    // many other problems have been created and destroyed, so it succeeds only if the coefficients
    // stayed with their own problem.
    problems.emplace_back(1, 1, 0).add(-1, call(NodeCode::sin, {x(0)}) * i).forwardAD(0, Values{0});
    if (i % 5 == 4) problems.pop_front();
  }
  // One problem in five loops drops the oldest, 16 in all, so those left start at i = 16.
  double slope = 16;
  for (Problem& problem : problems) {
    EXPECT_THAT(problem.reverseAD(1, Values{1}), ElementsAre(slope));
    EXPECT_THAT(gradientOf(problem, -1, {0}, true), ElementsAre(slope++));
  }
}

TEST(Derivatives, SweepsBuildOnTheOrdersBelow) {
  Problem problem(9, 1, 4);
  // Only x2 and x7 are nonlinear, so sweeps take two values, in that order. They return rows -1, 0
  // and 3; the constant 5 counts as a row because it is given as an expression.
  problem.add(3, power(x(7), 4)).add(-1, x(7) * x(2)).add(0, 5);
  test::setMatrix(problem, false, {0, 0, 0, 0, 2}, {7, 1}, {10, 100});
  const auto errorOfForward = [&](int p) {
    return test::errorOf([&] { problem.forwardAD(p, Values{1, 1}); });
  };
  const auto errorOfReverse = [&](int p) {
    return test::errorOf([&] { problem.reverseAD(p, Values{1, 1, 1}); });
  };
  const std::string forward =
      "trying to calculate a p order forward when p-1 Taylor coefficient not available";
  const std::string reverse =
      "trying to calculate a p order reverse when p-1 Taylor coefficient not available";

  EXPECT_EQ(errorOfReverse(0), "reverseAD must have p >= 1");
  EXPECT_EQ(errorOfReverse(1), reverse);
  problem.getLagrangianHessianSparsityPattern();  // before the Jacobian's, which merges 10 x7
  // Creating the function supplies no Taylor coefficient, so order 1 is still refused after it.
  EXPECT_TRUE(problem.createQVADFun(Values{1, 1}));
  EXPECT_EQ(errorOfForward(1), forward);

  // Along x2 = 3 and x7 = 2 + t.
  EXPECT_THAT(problem.forwardAD(0, Values{3, 2}), ElementsAre(6, 5, 36));
  EXPECT_EQ(errorOfReverse(2), reverse);
  EXPECT_THAT(problem.forwardAD(1, Values{0, 1}), ElementsAre(3, 0, 42));
  EXPECT_THAT(problem.forwardAD(2, Values{0, 0}), ElementsAre(0, 0, 24));
  // Three numbers for each variable. For x7 they are the gradient 4 * 8 + 10 = 42, the second
  // derivative 12 * 4 = 48 times the direction 1, and half the third derivative, 24 * 2 / 2 = 24.
  EXPECT_THAT(problem.reverseAD(3, Values{0, 0, 1}), ElementsAre(0, 0, 0, 42, 48, 24));
  EXPECT_THAT(problem.reverseAD(1, Values{1, 0, 0}), ElementsAre(2, 3));

  // An evaluation starts the sweeps anew, and they do not move its point.
  const Values ones(9, 1);
  problem.getIterateResults(ones, {}, {}, true, 0);
  EXPECT_EQ(errorOfForward(2), forward);
  // The evaluation at ones serves as order 0, so order 1 works at once and gives 4 + 10 = 14 for
  // row 3.
  EXPECT_THAT(problem.forwardAD(1, Values{0, 1}), ElementsAre(1, 0, 14));
  problem.forwardAD(0, Values{3, 2});
  // The sweep above went to x7 = 2, where the slope would be 42. The answer 14 shows that the
  // evaluation still stands at ones.
  EXPECT_EQ(gradientOf(problem, 3, ones, false)[7], 14);

  EXPECT_EQ(test::errorOf([&] { problem.forwardAD(0, ones); }),
            "forwardAD needs one value for each nonlinear variable");
  EXPECT_EQ(test::errorOf([&] { problem.reverseAD(1, ones); }),
            "reverseAD needs one weight for each nonlinear row");
}

TEST(Derivatives, RefuseBranchingKindsButStillGiveTheirValues) {
  const std::pair<NodeCode, std::string> cases[] = {{NodeCode::conditional, "if"},
                                                    {NodeCode::min, "Min"},
                                                    {NodeCode::max, "Max"},
                                                    {NodeCode::allDiff, "AllDifferent"}};
  const Values point = {0};
  for (const auto& [code, name] : cases) {
    Problem problem(1, 0, 1);
    // The power of 0 makes the branching term 1 whatever its value, yet derivatives are refused
    // all the same. The plain value at 0 is 0 + 1 = 1.
    problem.add(0, x(0) + power(call(code, {x(0), 1, 2}), 0));
    const std::string message =
        name + " operator not supported by current Algorithmic Differentiation implementation";
    EXPECT_EQ(test::errorOf([&] { problem.createQVADFun(point); }), message);
    EXPECT_EQ(test::errorOf([&] { problem.getLagrangianHessianSparsityPattern(); }), message);
    EXPECT_EQ(test::errorOf([&] { problem.getIterateResults(point, {}, {}, true, 0); }), message);
    EXPECT_EQ(problem.getJacobianSparsityPattern().valueCount(), 1);
    EXPECT_EQ(problem.calculateFunctionValue(0, point, true), 1);

    // A new problem differentiated straight after the refusals shows that they leave nothing
    // behind to disturb it: the slope of exp(2 x0) at 0 is 2.
    Problem next(1, 1, 0);
    EXPECT_THAT(gradientOf(next.add(-1, call(NodeCode::exp, {x(0, 2)})), -1, point, true),
                ElementsAre(2));
  }
}

}  // namespace
}  // namespace qv::formulas
