// Building the Couenne problem of the chained problem: the variables, and the translation of every
// tree and row into Couenne's expressions.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/Problems.h"
#include "instance/NonlinearRows.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "solvers/nonlinear/CouenneProblemBuilder.h"

namespace qv::bench {
namespace {

int nodesOf(QVInstance& instance) {
  int nodes = 0;
  for (const NonlinearRow& row : instance.getNonlinearRows().rows()) {
    for (const QVExpressionTree& tree : row.expressions) {
      forEachInPreOrder(*tree.root, [&](const QVnLNode&) { ++nodes; });
    }
  }
  return nodes;
}

void buildCouenneProblem(benchmark::State& state) {
  QViLReader reader;
  QVInstance& instance = *reader.readQViL(chainedProblemText(static_cast<int>(state.range(0))));
  instance.initForAlgDiff();
  for (auto _ : state) {
    auto problem = std::make_unique<Couenne::CouenneProblem>(nullptr, nullptr, nullptr);
    qv::buildCouenneProblem(instance, *problem);
    state.PauseTiming();  // Couenne's own destructors are not ours to speed up.
    problem.reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = nodesOf(instance);
}

}  // namespace

BENCHMARK(buildCouenneProblem)->Apply(atEverySize);

}  // namespace qv::bench
