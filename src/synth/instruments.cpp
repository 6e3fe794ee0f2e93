/*
 * Renders one note or drum hit per call, sample by sample: an oscillator, noise or a ringing delay
 * line supplies the sound, most voices filter it, and an envelope shapes it. Pitched voices size
 * their buffer as the note length plus a tail, while drums have fixed lengths. Oscillator, filter
 * and noise state lives in locals, so notes share nothing and can be rendered in any order.
 */
#include "synth/instruments.h"

#include <algorithm>

namespace synth {

Samples Bell(float hz, float seconds) {
  Samples out(Frames(seconds + 1.5f));
  // Slightly inharmonic partials with faster decay up high: a small metal tine.
  const float partials[][3] = {
      {1.0f, 1.0f, 1.6f}, {2.0f, 0.35f, 0.9f}, {3.01f, 0.12f, 0.5f}, {4.17f, 0.06f, 0.3f}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float v = 0;
    // At 440 Hz the partials sound at 440, 880, 1324.4 and 1834.8 Hz; a longer note also stretches
    // their decays.
    for (auto& p : partials)
      v += p[1] * std::sin(kTau * hz * p[0] * t) * AttackDecay(t, 0.003f, p[2] * (1 + seconds));
    out[i] = v * 0.6f;
  }
  return out;
}

Samples Pad(float hz, float seconds, std::uint32_t seed) {
  Noise rnd(seed);
  const float release = 1.2f;
  Samples out(Frames(seconds + release));
  Saw saws[3];
  // Random start phases keep the three saws from lining up on the first sample.
  for (auto& s : saws) s.SetPhase(rnd.Range(0, 1));
  const float detune[3] = {0.996f, 1.0f, 1.0045f};
  // The cutoff follows the pitch at four times hz, up to 1800 Hz: 110 Hz gives 440, and notes
  // above 450 Hz share the cap.
  Biquad low(Biquad::Type::LowPass, std::min(hz * 4.0f, 1800.0f), 0.6f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (int k = 0; k < 3; ++k) v += saws[k].Next(hz * detune[k]);
    float env = AttackRelease(t, seconds + release, 0.8f, release + 0.2f);
    out[i] = low.Process(v / 3) * env * 0.5f;
  }
  return out;
}

Samples Pluck(float hz, float seconds, float brightness, std::uint32_t seed) {
  Noise rnd(seed);
  // The delay line holds one cycle in whole samples, so the pitch is rounded; the minimum of 2
  // also keeps the modulo below from dividing by zero.
  int period = std::max(2, static_cast<int>(std::lround(kRate / hz)));
  Samples line(period);
  OnePole shape(1500 + 6000 * brightness);
  for (float& v : line) v = shape.Process(rnd.Next());
  Samples out(Frames(seconds + 0.3f));
  float last = 0;
  const float decay = 0.996f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t j = i % period;
    float v = line[j];
    // Averaging neighbours dulls the string a little on each pass, and decay shrinks it: 0.8 after
    // 0.4 is stored as 0.5976. The sample must be read into v before its slot is overwritten.
    float next = 0.5f * (v + last) * decay;
    last = v;
    line[j] = next;
    float t = static_cast<float>(i) / kRate;
    out[i] = v * AttackRelease(t, seconds + 0.3f, 0.001f, 0.08f);
  }
  return out;
}

Samples Bass(float hz, float seconds) {
  Samples out(Frames(seconds + 0.05f));
  Saw saw;
  Biquad low(Biquad::Type::LowPass, 400, 1.2f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Retuning every 32 samples saves work; the pass at i = 0 replaces the constructor's settings
    // before any sample is filtered.
    if (i % 32 == 0)
      low.Set(Biquad::Type::LowPass, 180 + 1400 * AttackDecay(t, 0.005f, 0.18f), 1.4f);
    float v = low.Process(saw.Next(hz)) * 0.7f + 0.5f * std::sin(kTau * hz * t);
    out[i] = v * AttackRelease(t, seconds + 0.05f, 0.004f, 0.04f);
  }
  return out;
}

Samples Lead(float hz, float seconds) {
  Samples out(Frames(seconds + 0.08f));
  Square sq;
  Biquad low(Biquad::Type::LowPass, 2600, 0.8f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Vibrato deepens over the first quarter second to 0.6 percent, about 2.6 Hz either way at 440
    // Hz.
    float vibrato = 1 + 0.006f * std::sin(kTau * 5.5f * t) * std::min(1.0f, t * 4);
    float v = low.Process(sq.Next(hz * vibrato, 0.3f));
    out[i] = v * 0.35f * AttackRelease(t, seconds + 0.08f, 0.01f, 0.07f) *
             (0.8f + 0.2f * AttackDecay(t, 0.0f, 0.3f));
  }
  return out;
}

Samples Kick() {
  Samples out(Frames(0.35f));
  float phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float hz = 48 + 110 * std::exp(-t * 28);
    // Phase is accumulated because the pitch drops from 158 Hz towards 48 Hz; multiplying the
    // current hz by t would bend the sweep.
    phase += kTau * hz / kRate;
    out[i] = std::sin(phase) * AttackDecay(t, 0.002f, 0.3f);
  }
  return out;
}

Samples Snare(std::uint32_t seed) {
  Noise rnd(seed);
  Samples out(Frames(0.25f));
  Biquad band(Biquad::Type::BandPass, 3500, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float tone = std::sin(kTau * 190 * t) * AttackDecay(t, 0.001f, 0.08f);
    float noise = band.Process(rnd.Next()) * AttackDecay(t, 0.001f, 0.18f);
    out[i] = 0.45f * tone + 0.9f * noise;
  }
  return out;
}

Samples Hat(bool open, std::uint32_t seed) {
  Noise rnd(seed);
  Samples out(Frames(open ? 0.3f : 0.06f));
  Biquad high(Biquad::Type::HighPass, 7000, 0.7f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    out[i] = high.Process(rnd.Next()) * AttackDecay(t, 0.001f, open ? 0.25f : 0.045f) * 0.5f;
  }
  return out;
}

}  // namespace synth
