// Values and derivatives on the chained problem, asked for as the Ipopt driver asks for them.

#include <benchmark/benchmark.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bench/Problems.h"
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

BENCHMARK(prepareDerivatives)->Apply(atEverySize);
BENCHMARK(iterate)->Apply(atEverySize);

}  // namespace
}  // namespace qv::bench
