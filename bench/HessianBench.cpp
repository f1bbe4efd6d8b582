// The Hessian of one row nested n deep, from a new instance to its first values, for each shape
// of nest, and of a function of a sum of n terms. The Hessians are 1 x 1, 2 x 2 and 10 x 10:
// set-up must not grow faster than n.

#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <vector>

#include "common/ErrorClass.h"
#include "common/Model.h"
#include "instance/QVInstance.h"

namespace qv::bench {
namespace {

NodePtr sine(NodePtr u) { return makeNode(NodeCode::sin, std::move(u)); }
NodePtr plusHalf(NodePtr u) { return makeNode(NodeCode::plus, makeNumber(0.5), std::move(u)); }

/// sin(x0) (0.5 + sin(x0) (0.5 + ...)).
NodePtr leftFactorNest(int depth) {
  NodePtr nest = sine(makeVariable(0));
  for (int k = 1; k < depth; ++k) {
    nest = makeNode(NodeCode::times, sine(makeVariable(0)), plusHalf(std::move(nest)));
  }
  return nest;
}

/// ((... + 0.5) sin(x0) + 0.5) sin(x0).
NodePtr rightFactorNest(int depth) {
  NodePtr nest = sine(makeVariable(0));
  for (int k = 1; k < depth; ++k) {
    nest = makeNode(NodeCode::times, plusHalf(std::move(nest)), sine(makeVariable(0)));
  }
  return nest;
}

/// x0 x1 (0.5 + x0 x1 (0.5 + ...)).
NodePtr hornerNest(int depth) {
  const auto term = [] { return makeNode(NodeCode::times, makeVariable(0), makeVariable(1)); };
  NodePtr nest = term();
  for (int k = 1; k < depth; ++k) {
    nest = makeNode(NodeCode::times, term(), plusHalf(std::move(nest)));
  }
  return nest;
}

/// A random chain of sums, products and functions of 10 variables, in which one step in six
/// multiplies by a function on the left.
NodePtr mixedNest(int depth) {
  std::mt19937 engine(11);
  const auto variable = [&] { return makeVariable(static_cast<int>(engine() % 10)); };
  NodePtr nest = variable();
  for (int k = 1; k < depth; ++k) {
    switch (engine() % 6) {
      case 0:
        nest = makeNode(NodeCode::times, sine(variable()), plusHalf(std::move(nest)));
        break;
      case 1:
        nest = makeNode(NodeCode::plus, variable(), sine(std::move(nest)));
        break;
      case 2:
        nest = makeNode(NodeCode::times, plusHalf(std::move(nest)), variable());
        break;
      case 3:
        nest = makeNode(NodeCode::cos, std::move(nest));
        break;
      case 4:
        nest = makeNode(NodeCode::sum, variable(),
                        makeNode(NodeCode::times, variable(), variable()), std::move(nest));
        break;
      default:
        nest = makeNode(NodeCode::minus, makeNode(NodeCode::square, variable()), std::move(nest));
        break;
    }
  }
  return nest;
}

/// exp(sin(x0) / n + sin(2 x0) / n + ...): a function of a sum of n terms, whose Hessian is 1 x 1.
NodePtr wideSum(int terms) {
  NodePtr sum = makeNode(NodeCode::sum);
  for (int k = 1; k <= terms; ++k) {
    sum->children.push_back(
        makeNode(NodeCode::times, makeNumber(1.0 / terms), sine(makeVariable(0, k * 1e-6))));
  }
  return makeNode(NodeCode::exp, std::move(sum));
}

void firstHessianOf(benchmark::State& state, NodePtr (*shape)(int)) {
  const int depth = static_cast<int>(state.range(0));
  const std::vector<double> point(10, 0.7);
  const double conLambda[] = {1};
  std::optional<QVInstance> instance;
  for (auto _ : state) {
    state.PauseTiming();
    instance.emplace();
    instance->setVariableNumber(10);
    instance->setVariables(10, {}, {}, {}, {});
    instance->setObjectiveNumber(0);
    instance->setConstraintNumber(1);
    instance->setConstraints(1, {}, {}, {}, {});
    NonlinearExpressions& part = *instance->instanceData.nonlinearExpressions;
    appendEntry(part.numberOfNonlinearExpressions, part.nl, {0, QVExpressionTree(shape(depth))});
    state.ResumeTiming();
    try {
      instance->initForAlgDiff();
      benchmark::DoNotOptimize(instance->getADSparsityHessian());
      benchmark::DoNotOptimize(
          instance->calculateLagrangianHessian(point, {}, conLambda, true, 2)->values.data());
    } catch (const ErrorClass& error) {
      state.SkipWithError(error.message.c_str());
      break;
    }
    state.PauseTiming();
    instance.reset();  // timed elsewhere
    state.ResumeTiming();
  }
}

void atDepths(benchmark::internal::Benchmark* benchmark) {
  for (const int depth : {1'000, 10'000, 100'000}) benchmark->Arg(depth);
  benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(firstHessianOf, leftFactor, leftFactorNest)->Apply(atDepths);
BENCHMARK_CAPTURE(firstHessianOf, rightFactor, rightFactorNest)->Apply(atDepths);
BENCHMARK_CAPTURE(firstHessianOf, horner, hornerNest)->Apply(atDepths);
BENCHMARK_CAPTURE(firstHessianOf, mixed, mixedNest)->Apply(atDepths);
BENCHMARK_CAPTURE(firstHessianOf, wideSum, wideSum)->Apply(atDepths);

}  // namespace
}  // namespace qv::bench
