#pragma once
// A high-resolution stopwatch for measuring real durations (profiling, timing tools). It reads
// the machine's steady clock, never the game's clocks: a profile must show real time even when
// the engine runs on a simulated clock. Tests may hand it another tick source.
#include <chrono>
#include <cstdint>

namespace ember {

class Stopwatch {
 public:
  // Ticks of 100 nanoseconds.
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // A monotonic tick count from any origin.
  using TickSource = std::int64_t (*)();

  static std::int64_t SteadyTicks() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  explicit Stopwatch(TickSource source = &SteadyTicks) : source_(source) {}
  static Stopwatch StartNew(TickSource source = &SteadyTicks) {
    Stopwatch watch(source);
    watch.Start();
    return watch;
  }

  // Starts or resumes measuring; no effect while running.
  void Start() {
    if (running_) return;
    startedAt_ = source_();
    running_ = true;
  }
  // Pauses, keeping the time measured so far.
  void Stop() {
    if (!running_) return;
    banked_ += source_() - startedAt_;
    running_ = false;
  }
  void Reset() {
    banked_ = 0;
    running_ = false;
  }
  void Restart() {
    Reset();
    Start();
  }

  bool IsRunning() const { return running_; }
  std::int64_t ElapsedTicks() const { return banked_ + (running_ ? source_() - startedAt_ : 0); }
  double ElapsedSeconds() const {
    return static_cast<double>(ElapsedTicks()) / static_cast<double>(kTicksPerSecond);
  }

 private:
  TickSource source_;
  std::int64_t banked_ = 0;
  std::int64_t startedAt_ = 0;
  bool running_ = false;
};

}  // namespace ember
