#pragma once
// Where real time comes from: the steady clock when playing, a simulated clock that the
// frame loop advances itself in tests and headless runs (deterministic, as fast as the CPU).
#include <chrono>

namespace ember {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Seconds since an arbitrary origin; never decreases.
  virtual double Now() = 0;
};

class SteadyClock final : public ClockSource {
 public:
  SteadyClock() : origin_(std::chrono::steady_clock::now()) {}
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }

 private:
  std::chrono::steady_clock::time_point origin_;
};

class SimulatedClock final : public ClockSource {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) {
    if (seconds > 0) now_ += seconds;
  }
  void Set(double seconds) {
    if (seconds > now_) now_ = seconds;
  }

 private:
  double now_ = 0;
};

}  // namespace ember
