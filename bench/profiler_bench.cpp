// What the trace profiler costs: recording a scope (Begin and End) or a counter, and writing a
// trace of 1000 events to a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "diagnostics/profiler.h"
#include "platform/debug.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

constexpr int kBatch = 1000;

// Runs the benchmark inside a scratch folder, since the trace goes to ./Traces.
struct ScratchFolder {
  ScratchFolder() : previous(fs::current_path()) {
    Debug::SetEchoToStderr(false);
    folder = fs::temp_directory_path() / ("ember_profiler_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
  }
  ~ScratchFolder() {
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  // Writes the trace and deletes it, outside the timed part.
  void Flush(benchmark::State& state) {
    state.PauseTiming();
    if (auto path = Profiler::OutputResults()) fs::remove(*path);
    Profiler::StartClock();
    state.ResumeTiming();
  }
  fs::path previous, folder;
};

void BM_ProfilerScope(benchmark::State& state) {
  ScratchFolder scratch;
  Profiler::StartClock();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      Profiler::Begin("Spread fire");
      Profiler::End();
    }
    scratch.Flush(state);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ProfilerScope);

void BM_ProfilerCounter(benchmark::State& state) {
  ScratchFolder scratch;
  Profiler::StartClock();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      Profiler::Counter("Frame", "Stats", {"fps", "60", "draw", "120"});
    scratch.Flush(state);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ProfilerCounter);

void BM_ProfilerOutput(benchmark::State& state) {
  ScratchFolder scratch;
  for (auto _ : state) {
    state.PauseTiming();
    Profiler::StartClock();
    for (int i = 0; i < kBatch; ++i) {
      Profiler::Begin("Spread fire");
      Profiler::End();
    }
    state.ResumeTiming();
    auto path = Profiler::OutputResults();
    state.PauseTiming();
    if (path) fs::remove(*path);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ProfilerOutput)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
