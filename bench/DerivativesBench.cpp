// Values and derivatives on the chained and the nested problem, asked for as the Ipopt driver asks
// for them.

#include <benchmark/benchmark.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/Problems.h"
#include "common/ErrorClass.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"

namespace qv::bench {
namespace {

/// What the driver does once, before the first iteration.
void prepare(QVInstance& instance) {
  instance.initForAlgDiff();
  instance.useExpressionTreesForFunctionValues = true;
  benchmark::DoNotOptimize(instance.getJacobianSparsityPattern().valueCount());
  benchmark::DoNotOptimize(instance.getADSparsityHessian());
}

/// Recording the tape and the structures of the Jacobian and the Hessian.
void prepareDerivatives(benchmark::State& state) {
  const std::string text = chainedProblemText(static_cast<int>(state.range(0)));
  std::optional<QViLReader> reader;
  for (auto _ : state) {
    state.PauseTiming();  // Reading, and deleting the instance before, are timed elsewhere.
    reader.emplace();
    QVInstance* instance = reader->readQViL(text);
    state.ResumeTiming();
    prepare(*instance);
  }
}

/// One iteration at a new point: objective, gradient, constraints, Jacobian, Hessian of the
/// Lagrangian.
void iterate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(chainedProblemText(n));
  prepare(instance);

  // Two points in turn, so that no request can be answered from the one before.
  std::vector<double> points[2] = {std::vector<double>(n), std::vector<double>(n)};
  for (int j = 0; j < n; ++j) {
    points[0][j] = 0.5 + 0.001 * (j % 97);
    points[1][j] = points[0][j] - 0.25;
  }
  const std::vector<double> conLambda(n - 1, 0.5);
  const double objLambda[] = {1};
  int turn = 0;
  for (auto _ : state) {
    const std::span<const double> x = points[turn ^= 1];
    benchmark::DoNotOptimize(instance.calculateAllObjectiveFunctionValues(x, true).data());
    benchmark::DoNotOptimize(instance.calculateObjectiveFunctionGradient(x, -1, false).data());
    benchmark::DoNotOptimize(instance.calculateAllConstraintFunctionValues(x, false).data());
    benchmark::DoNotOptimize(
        instance.calculateAllConstraintFunctionGradients(x, {}, {}, false, 1).values.data());
    benchmark::DoNotOptimize(
        instance.calculateLagrangianHessian(x, objLambda, conLambda, false, 2)->values.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

/// The point 0.5, 0.501, ..., 0.596, 0.5, ...
std::vector<double> pointOf(int n) {
  std::vector<double> point(n);
  for (int j = 0; j < n; ++j) point[j] = 0.5 + 0.001 * (j % 97);
  return point;
}

/// Reverse sweeps of order 1 over all rows of the chained problem, as after a new point.
void reverseSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(chainedProblemText(n));
  prepare(instance);
  const std::vector<double> point = pointOf(n);
  const std::vector<double> weights(n, 1);
  benchmark::DoNotOptimize(instance.forwardAD(0, point).data());
  for (auto _ : state) benchmark::DoNotOptimize(instance.reverseAD(1, weights).data());
}

/// From a new instance of the nested problem to its first values and Jacobian, and, with
/// `withHessian`, its first Hessian: what is laid out for the derivatives is part of the cost.
void firstDerivativesOfNest(benchmark::State& state, bool withHessian) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = nestedProblemText(n);
  const std::vector<double> point = pointOf(n);
  const double conLambda[] = {1};
  std::optional<QViLReader> reader;
  for (auto _ : state) {
    state.PauseTiming();
    reader.emplace();
    QVInstance& instance = *reader->readQViL(text);
    state.ResumeTiming();
    try {
      instance.initForAlgDiff();
      instance.useExpressionTreesForFunctionValues = true;
      benchmark::DoNotOptimize(instance.getJacobianSparsityPattern().valueCount());
      benchmark::DoNotOptimize(instance.calculateAllConstraintFunctionValues(point, true).data());
      benchmark::DoNotOptimize(
          instance.calculateAllConstraintFunctionGradients(point, {}, {}, false, 1).values.data());
      if (withHessian) {
        benchmark::DoNotOptimize(instance.getADSparsityHessian());
        benchmark::DoNotOptimize(
            instance.calculateLagrangianHessian(point, {}, conLambda, false, 2)->values.data());
      }
    } catch (const ErrorClass& error) {
      state.SkipWithError(error.message.c_str());
      break;
    }
  }
}

void nestValuesAndJacobian(benchmark::State& state) { firstDerivativesOfNest(state, false); }
void nestWithHessian(benchmark::State& state) { firstDerivativesOfNest(state, true); }

BENCHMARK(prepareDerivatives)->Apply(atEverySize);
BENCHMARK(iterate)->Apply(atEverySize);
BENCHMARK(reverseSweep)->Apply(atEverySize);
BENCHMARK(nestValuesAndJacobian)->Apply(atEverySize);
BENCHMARK(nestWithHessian)->Arg(1'000)->Arg(4'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
