// What the trace profiler costs: recording a scope (Begin and End) or a counter while the
// trace streams to its file (each event's share of formatting and writing its chunk included),
// and ending a trace of 1000 events. "held" is the most events in memory at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/diagnostics/profiler.h"
#include "platform/engine/debug.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

constexpr int kBatch = 1000;

// Runs the benchmark inside a scratch folder, which is removed with its traces afterwards.
struct ScratchFolder {
  ScratchFolder() {
    Debug::SetEchoToStderr(false);
    folder = fs::temp_directory_path() / ("ember_profiler_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  ~ScratchFolder() { fs::remove_all(folder); }
  fs::path folder;
};

// One trace for the whole benchmark, however many events it runs to.
template <typename Record>
void Streamed(benchmark::State& state, Record record) {
  ScratchFolder scratch;
  if (!Profiler::StartTrace(scratch.folder / "trace.json")) {
    state.SkipWithError("cannot make the trace file");
    return;
  }
  std::size_t held = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      record();
      held = std::max(held, Profiler::EventsHeld());
    }
  }
  Profiler::OutputResults();
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["held"] = static_cast<double>(held);
}

void BM_ProfilerScope(benchmark::State& state) {
  Streamed(state, [] {
    Profiler::Begin("Spread fire");
    Profiler::End();
  });
}
BENCHMARK(BM_ProfilerScope);

void BM_ProfilerCounter(benchmark::State& state) {
  Streamed(state, [] { Profiler::Counter("Frame", "Stats", {"fps", "60", "draw", "120"}); });
}
BENCHMARK(BM_ProfilerCounter);

void BM_ProfilerOutput(benchmark::State& state) {
  ScratchFolder scratch;
  const fs::path file = scratch.folder / "trace.json";
  for (auto _ : state) {
    state.PauseTiming();
    Profiler::StartTrace(file);
    for (int i = 0; i < kBatch - 1; ++i) {
      Profiler::Begin("Spread fire");
      Profiler::End();
    }
    state.ResumeTiming();
    Profiler::Begin("Spread fire");
    Profiler::End();  // the chunk is full: formatted and written
    Profiler::OutputResults();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ProfilerOutput)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
