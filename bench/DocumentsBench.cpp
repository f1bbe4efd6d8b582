// Reading and writing documents: what a run spends before and after the solver.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/Problems.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "instance_io/QViLWriter.h"
#include "result/QVrLWriter.h"

namespace qv::bench {
namespace {

using MakeText = std::string (*)(int);

void readQViL(benchmark::State& state, MakeText make) {
  const std::string text = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QViLReader reader;
    benchmark::DoNotOptimize(reader.readQViL(text));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

void writeQViL(benchmark::State& state, MakeText make) {
  QViLReader reader;
  const QVInstance* instance = reader.readQViL(make(static_cast<int>(state.range(0))));
  const QViLWriter writer;
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = writer.writeQViL(instance);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(size));
}

void writeQVrL(benchmark::State& state) {
  const QVResult result = linearResult(static_cast<int>(state.range(0)));
  const QVrLWriter writer;
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = writer.writeQVrL(&result);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(size));
}

BENCHMARK_CAPTURE(readQViL, lp, linearProgramText)->Apply(atEverySize);
BENCHMARK_CAPTURE(readQViL, chain, chainedProblemText)->Apply(atEverySize);
BENCHMARK_CAPTURE(writeQViL, lp, linearProgramText)->Apply(atEverySize);
BENCHMARK_CAPTURE(writeQViL, chain, chainedProblemText)->Apply(atEverySize);
BENCHMARK(writeQVrL)->Apply(atEverySize);

}  // namespace
}  // namespace qv::bench
