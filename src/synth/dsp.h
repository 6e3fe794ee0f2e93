#pragma once
// Building blocks of the sound synthesiser: oscillators, noise, filters and envelopes.
// Everything is mono float at one sample rate; the generators are deterministic (seeded noise).
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265f;
inline constexpr float kTau = 6.28318531f;

using Samples = std::vector<float>;

inline int Frames(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}
inline float MidiToHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}
inline float DbToGain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

// A small, seeded white-noise source in [-1, 1].
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  // Uniform in [lo, hi).
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  std::uint32_t state_;
};

// A biquad (RBJ cookbook); coefficients may be changed while running.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass, Peak };
  Biquad() = default;
  Biquad(Type type, float hz, float q, float gainDb = 0) { Set(type, hz, q, gainDb); }
  void Set(Type type, float hz, float q, float gainDb = 0) {
    hz = std::fmin(std::fmax(hz, 10.0f), kRate * 0.45f);
    float w = kTau * hz / kRate, c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
    float a0 = 1;
    switch (type) {
      case Type::LowPass:
        b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2, a0 = 1 + alpha, a1_ = -2 * c,
        a2_ = 1 - alpha;
        break;
      case Type::HighPass:
        b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2, a0 = 1 + alpha, a1_ = -2 * c,
        a2_ = 1 - alpha;
        break;
      case Type::BandPass:  // 0 dB at the centre
        b0_ = alpha, b1_ = 0, b2_ = -alpha, a0 = 1 + alpha, a1_ = -2 * c, a2_ = 1 - alpha;
        break;
      case Type::Peak: {
        float a = std::pow(10.0f, gainDb / 40);
        b0_ = 1 + alpha * a, b1_ = -2 * c, b2_ = 1 - alpha * a;
        a0 = 1 + alpha / a, a1_ = -2 * c, a2_ = 1 - alpha / a;
        break;
      }
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0, a1_ /= a0, a2_ /= a0;
  }
  float Process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One-pole smoothing low-pass (cheap, for noise colouring and control signals).
class OnePole {
 public:
  explicit OnePole(float hz = 1000) { Set(hz); }
  void Set(float hz) { a_ = 1 - std::exp(-kTau * hz / kRate); }
  float Process(float x) { return z_ += a_ * (x - z_); }

 private:
  float a_ = 0, z_ = 0;
};

// Attack-decay envelope with an exponential tail: rises linearly over `attack`, then falls by
// 60 dB over `decay` seconds.
inline float AttackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-6.9f * (t - attack) / decay);
}

// Linear attack, hold, linear release: for notes and loops with soft edges.
inline float AttackRelease(float t, float length, float attack, float release) {
  if (t < 0 || t > length) return 0;
  float g = 1;
  if (t < attack) g = t / attack;
  if (t > length - release) g = std::fmin(g, (length - t) / release);
  return g;
}

// A band-limited-enough saw: the naive ramp with a polynomial correction at the wrap.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
class Saw {
 public:
  float Next(float hz) {
    float dt = hz / kRate;
    float v = 2 * phase_ - 1 - PolyBlep(phase_, dt);
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    return v;
  }
  void SetPhase(float p) { phase_ = p; }

 private:
  float phase_ = 0;
};
class Square {
 public:
  float Next(float hz, float width = 0.5f) {
    float dt = hz / kRate;
    float v = phase_ < width ? 1.0f : -1.0f;
    v += PolyBlep(phase_, dt);
    float shifted = phase_ + (1 - width);
    if (shifted >= 1) shifted -= 1;
    v -= PolyBlep(shifted, dt);
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    return v;
  }

 private:
  float phase_ = 0;
};

}  // namespace synth
