// Scheduler and spring costs: scheduling at rising and at random times, the per-frame pass
// with entries pending or due, and spring updates per frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include <vector>

#include "core/delayed_action.h"
#include "core/spring.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"

namespace ember {
namespace {

// A scheduler on a clock the benchmark sets by hand.
struct ManualClockScheduler {
  ManualClockScheduler() {
    Debug::SetEchoToStderr(false);
    scheduler = DelayedAction::CreateUsingCustomTime([this] { return clock; });
  }
  Engine engine;
  float clock = 0;
  DelayedActionCustomTime* scheduler;
};

int g_runs = 0;
void Count() {
  ++g_runs;
}

// N actions at rising times: each new entry is the latest.
void BM_SchedulerAtAppend(benchmark::State& state) {
  ManualClockScheduler s;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) s.scheduler->At(static_cast<float>(i + 1), Count);
    s.scheduler->RemoveAll();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SchedulerAtAppend)->Arg(32)->Arg(256)->Arg(2048);

// `n` times between 1 and 100 s, the same for the same seed.
std::vector<float> RandomTimes(int n, std::uint32_t seed) {
  Random::InitState(seed);
  std::vector<float> times(static_cast<std::size_t>(n));
  for (float& t : times) t = Random::Range(1.0f, 100.0f);
  return times;
}

// N actions at random times: most land before the latest entry.
void BM_SchedulerAtInsert(benchmark::State& state) {
  ManualClockScheduler s;
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> times = RandomTimes(n, 3);
  for (auto _ : state) {
    for (float t : times) s.scheduler->At(t, Count);
    s.scheduler->RemoveAll();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SchedulerAtInsert)->Arg(32)->Arg(256)->Arg(2048);

// The pass of an ordinary frame: N entries pending, none due yet.
void BM_SchedulerPassNothingDue(benchmark::State& state) {
  ManualClockScheduler s;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) s.scheduler->At(static_cast<float>(i + 1), Count);
  for (auto _ : state) s.scheduler->Update();
  benchmark::DoNotOptimize(s.scheduler->pendingCount());
}
BENCHMARK(BM_SchedulerPassNothingDue)->Arg(32)->Arg(2048);

// A pass that runs all N pending entries (the list is refilled outside the timing).
void BM_SchedulerPassAllDue(benchmark::State& state) {
  ManualClockScheduler s;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    s.clock = 0;
    for (int i = 0; i < n; ++i) s.scheduler->At(static_cast<float>(i + 1), Count);
    s.clock = static_cast<float>(n + 1);
    state.ResumeTiming();
    s.scheduler->Update();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SchedulerPassAllDue)->Arg(32)->Arg(256)->Arg(2048);

// N actions at random times scheduled and then all run in one pass: the case where a list
// kept sorted would pay for every insert walk and every pop from the front.
void BM_SchedulerRandomInsertThenRun(benchmark::State& state) {
  ManualClockScheduler s;
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> times = RandomTimes(n, 5);
  for (auto _ : state) {
    s.clock = 0;
    for (float t : times) s.scheduler->At(t, Count);
    s.clock = 101;
    s.scheduler->Update();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SchedulerRandomInsertThenRun)->Arg(256)->Arg(2048);

// Only the pass over N entries at random times (they are scheduled outside the timing).
void BM_SchedulerRandomPass(benchmark::State& state) {
  ManualClockScheduler s;
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> times = RandomTimes(n, 5);
  for (auto _ : state) {
    state.PauseTiming();
    s.clock = 0;
    for (float t : times) s.scheduler->At(t, Count);
    s.clock = 101;
    state.ResumeTiming();
    s.scheduler->Update();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SchedulerRandomPass)->Arg(256)->Arg(2048);

// One frame of a spring at 50 frames a second: 20 fixed steps.
void BM_SpringOneUpdate(benchmark::State& state) {
  SpringOne spring;
  spring.target = 1;
  for (auto _ : state) {
    spring.target = -spring.target;
    benchmark::DoNotOptimize(spring.Update(0.02f));
  }
}
BENCHMARK(BM_SpringOneUpdate);

void BM_SpringVector2Update(benchmark::State& state) {
  SpringVector2 spring;
  spring.target = {1, 1};
  for (auto _ : state) {
    spring.target = -spring.target;
    benchmark::DoNotOptimize(spring.Update(0.02f));
  }
}
BENCHMARK(BM_SpringVector2Update);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
