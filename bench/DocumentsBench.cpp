// Reading and writing documents: what a run spends before and after the solver.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/Problems.h"
#include "instance/QVInstance.h"
#include "instance_io/QViLReader.h"
#include "instance_io/QViLWriter.h"
#include "option_io/QVoLReader.h"
#include "option_io/QVoLWriter.h"
#include "result/QVrLWriter.h"

namespace qv::bench {
namespace {

using MakeText = std::string (*)(int);

/// Reads the text over and over.
template <class Read>
void measureReading(benchmark::State& state, const std::string& text, Read read) {
  // The result of `read` is dropped here, so the callable itself has to hand it to DoNotOptimize;
  // otherwise the compiler could remove the work.
  for (auto _ : state) read(text);
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

/// Writes a document over and over; `write` returns its text.
template <class Write>
void measureWriting(benchmark::State& state, Write write) {
  // Kept outside the loop because each text dies with its pass. The last size stands for all
  // passes, which holds as long as `write` gives the same text every time.
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = write();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(size));
}

void readQViL(benchmark::State& state, MakeText make) {
  // The text is made while the arguments are evaluated, before the loop starts the clock, so only
  // reading is timed. Each pass has a new reader, whose construction and destruction count as
  // well.
  measureReading(state, make(static_cast<int>(state.range(0))), [](const std::string& text) {
    QViLReader reader;
    benchmark::DoNotOptimize(reader.readQViL(text));
  });
}

void writeQViL(benchmark::State& state, MakeText make) {
  // The instance belongs to the reader, which therefore has to live until the last pass is done.
  QViLReader reader;
  const QVInstance* instance = reader.readQViL(make(static_cast<int>(state.range(0))));
  const QViLWriter writer;
  measureWriting(state, [&] { return writer.writeQViL(instance); });
}

void writeQVrL(benchmark::State& state) {
  const QVResult result = linearResult(static_cast<int>(state.range(0)));
  const QVrLWriter writer;
  measureWriting(state, [&] { return writer.writeQVrL(&result); });
}

void readQVoL(benchmark::State& state) {
  QVOption option = warmStart(static_cast<int>(state.range(0)));
  // The option becomes text once, ahead of the timed loop.
  measureReading(state, QVoLWriter().writeQVoL(&option), [](const std::string& text) {
    QVoLReader reader;
    benchmark::DoNotOptimize(reader.readQVoL(text));
  });
}

void writeQVoL(benchmark::State& state) {
  QVOption option = warmStart(static_cast<int>(state.range(0)));
  QVoLWriter writer;
  measureWriting(state, [&] { return writer.writeQVoL(&option); });
}

// The second argument only names the variant and the third arrives as `make`: this line gives
// readQViL/lp/1000 and so on.
BENCHMARK_CAPTURE(readQViL, lp, linearProgramText)->Apply(atEverySize);
BENCHMARK_CAPTURE(readQViL, chain, chainedProblemText)->Apply(atEverySize);
BENCHMARK_CAPTURE(writeQViL, lp, linearProgramText)->Apply(atEverySize);
BENCHMARK_CAPTURE(writeQViL, chain, chainedProblemText)->Apply(atEverySize);
BENCHMARK(writeQVrL)->Apply(atEverySize);
BENCHMARK(readQVoL)->Apply(atEverySize);
BENCHMARK(writeQVoL)->Apply(atEverySize);

}  // namespace
}  // namespace qv::bench
