#include "synth/effects.h"

#include <algorithm>

#include "synth/buffer.h"
#include "synth/instruments.h"

namespace synth {
namespace {

// A band of noise whose centre glides from hz0 to hz1 (exponentially) over the sound.
Samples NoiseSweep(float seconds, float hz0, float hz1, float q, float attack, float decay,
                   std::uint32_t seed) {
  Noise rnd(seed);
  Samples out(Frames(seconds));
  Biquad band;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) band.Set(Biquad::Type::BandPass, hz0 * std::pow(hz1 / hz0, t / seconds), q);
    out[i] = band.Process(rnd.Next()) * AttackDecay(t, attack, decay);
  }
  return out;
}

// A single fire crackle: a very short, bright click with a tiny resonance.
Samples Crackle(float hz, float gain, Noise& rnd) {
  Samples out(Frames(0.012f + rnd.Range(0, 0.01f)));
  Biquad band(Biquad::Type::BandPass, hz, 3);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    out[i] = band.Process(rnd.Next()) * AttackDecay(t, 0.0005f, 0.006f) * gain;
  }
  return out;
}

// Sprinkles `count` crackles at random moments over `out` (wrapping around for loops).
void Crackles(Samples& out, int count, float lowHz, float highHz, float gain, bool wrap,
              std::uint32_t seed) {
  Noise rnd(seed);
  for (int k = 0; k < count; ++k) {
    int at = static_cast<int>(rnd.Range(0, static_cast<float>(out.size())));
    Place(out, Crackle(rnd.Range(lowHz, highHz), gain * rnd.Range(0.3f, 1.0f), rnd), at, 1, wrap);
  }
}

// Filtered noise for a loop: periodic noise through a stateful filter, run as a loop.
Samples LoopedNoise(int frames, std::uint32_t seed, Biquad filter) {
  Noise rnd(seed);
  Samples white(frames);
  for (float& v : white) v = rnd.Next();
  return ProcessLooped(white, [&](float x) { return filter.Process(x); });
}

// A slow wobble that repeats a whole number of times per loop.
float LoopLfo(std::size_t i, std::size_t frames, int cycles, float phase = 0) {
  return std::sin(
      kTau *
      (static_cast<float>(cycles) * static_cast<float>(i) / static_cast<float>(frames) + phase));
}

}  // namespace

Samples Boost() {
  // A rising whoosh with a soft thump under it: the flame jumps forward.
  Samples out = NoiseSweep(0.75f, 300, 3200, 1.2f, 0.08f, 0.55f, 21);
  Samples body(Frames(0.4f));
  float phase = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += kTau * (90 + 160 * t) / kRate;
    body[i] = std::sin(phase) * AttackDecay(t, 0.01f, 0.3f) * 0.8f;
  }
  Place(out, body, 0, 1, false);
  FadeEdges(out, 0.001f, 0.05f);
  return out;
}

Samples BoostReady() {
  // Two quick rising chimes: the boost is charged.
  Samples out(Frames(0.7f));
  Place(out, Bell(MidiToHz(79), 0.15f), 0, 0.8f, false);
  Place(out, Bell(MidiToHz(86), 0.25f), Frames(0.09f), 1.0f, false);
  FadeEdges(out, 0.001f, 0.1f);
  return out;
}

Samples Click() {
  // A short, soft wooden tick for buttons.
  Samples out(Frames(0.06f));
  Noise rnd(3);
  Biquad band(Biquad::Type::BandPass, 1800, 2.5f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    out[i] = band.Process(rnd.Next()) * AttackDecay(t, 0.0005f, 0.012f) +
             0.6f * std::sin(kTau * 1250 * t) * AttackDecay(t, 0.001f, 0.03f);
  }
  FadeEdges(out, 0.0005f, 0.005f);
  return out;
}

Samples GameOver() {
  // A falling three-note phrase over a low pad: a little sad, still playful.
  Samples out(Frames(3.2f));
  const int notes[3] = {67, 63, 58};
  for (int k = 0; k < 3; ++k)
    Place(out, Bell(MidiToHz(static_cast<float>(notes[k])), 0.5f + static_cast<float>(k) * 0.4f),
          Frames(static_cast<float>(k) * 0.38f), 0.7f, false);
  Place(out, Pad(MidiToHz(43), 1.4f, 5), Frames(0.76f), 0.6f, false);
  Place(out, Pad(MidiToHz(50), 1.4f, 6), Frames(0.76f), 0.45f, false);
  Samples room = Room(out, 0.6f, 0.4f, false);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += 0.35f * room[i];
  FadeEdges(out, 0.001f, 0.4f);
  return out;
}

Samples RepairDone() {
  // A bright rising arpeggio with a sparkle: the school stands again.
  Samples out(Frames(1.8f));
  const int notes[5] = {72, 76, 79, 84, 88};
  for (int k = 0; k < 5; ++k)
    Place(out, Bell(MidiToHz(static_cast<float>(notes[k])), 0.3f),
          Frames(static_cast<float>(k) * 0.085f), 0.75f, false);
  Samples sparkle = NoiseSweep(0.6f, 6000, 9000, 4, 0.2f, 0.4f, 17);
  Place(out, sparkle, Frames(0.35f), 0.5f, false);
  FadeEdges(out, 0.001f, 0.3f);
  return out;
}

Samples NewRecord() {
  // A short fanfare, three notes up to a held chord: the record has just been passed.
  Samples out(Frames(1.3f));
  const int notes[3] = {74, 79, 83};
  for (int k = 0; k < 3; ++k)
    Place(out, Bell(MidiToHz(static_cast<float>(notes[k])), 0.22f),
          Frames(static_cast<float>(k) * 0.11f), 0.7f, false);
  for (int note : {86, 91})
    Place(out, Bell(MidiToHz(static_cast<float>(note)), 0.6f), Frames(0.33f), 0.55f, false);
  FadeEdges(out, 0.001f, 0.25f);
  return out;
}

Samples CatchFire(int variant) {
  // The "whoomph" of something catching: a low-to-mid breath of flame and a few crackles.
  Noise rnd(40 + variant);
  float seconds = 0.55f + 0.1f * static_cast<float>(variant);
  Samples out = NoiseSweep(seconds, rnd.Range(180, 260), rnd.Range(1200, 2200), 0.9f, 0.03f,
                           seconds * 0.8f, 50 + variant);
  Samples low(out.size());
  OnePole body(160);
  Noise n(60 + variant);
  for (std::size_t i = 0; i < low.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    low[i] = body.Process(n.Next()) * 6 * AttackDecay(t, 0.02f, seconds * 0.6f);
  }
  Place(out, low, 0, 1, false);
  Crackles(out, 6 + 2 * variant, 2500, 6000, 0.8f, false, 70 + variant);
  FadeEdges(out, 0.002f, 0.08f);
  return out;
}

Samples CollideSpark(int variant) {
  // A knock and a spray of bright sparks: the flame bumps into something.
  Noise rnd(80 + variant);
  Samples out(Frames(0.35f + 0.04f * static_cast<float>(variant)));
  Samples knock(Frames(0.08f));
  float hz = rnd.Range(160, 240);
  for (std::size_t i = 0; i < knock.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    knock[i] = std::sin(kTau * hz * t) * AttackDecay(t, 0.001f, 0.06f);
  }
  Place(out, knock, 0, 0.9f, false);
  Samples fizz = NoiseSweep(0.3f, rnd.Range(5000, 7000), rnd.Range(2500, 3500), 2, 0.002f, 0.18f,
                            90 + variant);
  Place(out, fizz, Frames(0.005f), 0.9f, false);
  Crackles(out, 10 + variant * 3, 3000, 9000, 0.9f, false, 95 + variant);
  FadeEdges(out, 0.001f, 0.05f);
  return out;
}

Samples GasTubeExplosion(int variant) {
  // A deep boom with a rushing tail and falling debris.
  Noise rnd(110 + variant);
  float seconds = 2.0f + 0.3f * static_cast<float>(variant);
  Samples out(Frames(seconds));
  float phase = 0;
  OnePole rumble(static_cast<float>(220 + 40 * variant));
  Noise n(120 + variant);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += kTau * (38 + 90 * std::exp(-t * 9)) / kRate;
    float boom = std::sin(phase) * AttackDecay(t, 0.004f, 0.9f);
    float rush = rumble.Process(n.Next()) * 5 * AttackDecay(t, 0.006f, seconds * 0.7f);
    out[i] = boom + rush;
  }
  Samples blast = NoiseSweep(0.5f, 3000, 400, 0.7f, 0.001f, 0.35f, 130 + variant);
  Place(out, blast, 0, 1.2f, false);
  // Debris: crackles thinning out after the blast.
  for (int k = 0; k < 30; ++k) {
    float at = static_cast<float>(0.15f + std::pow(rnd.Range(0, 1), 2) * (seconds - 0.5f));
    Noise local(200 + k + variant * 50);
    Place(out, Crackle(rnd.Range(1500, 5000), 0.5f, local), Frames(at), 1, false);
  }
  FadeEdges(out, 0.001f, 0.4f);
  return out;
}

Samples BurnBackground() {
  // Eight seconds of distant roar: deep noise that swells slowly, with sparse faint crackles.
  const int frames = Frames(8.0f);
  Samples roar = LoopedNoise(frames, 201, Biquad(Biquad::Type::LowPass, 280, 0.7f));
  Samples mid = LoopedNoise(frames, 202, Biquad(Biquad::Type::BandPass, 700, 0.8f));
  for (int i = 0; i < frames; ++i) {
    float swell = 0.8f + 0.2f * LoopLfo(i, frames, 2) + 0.1f * LoopLfo(i, frames, 5, 0.3f);
    roar[i] = (roar[i] * 2.5f + mid[i] * 0.5f) * swell;
  }
  Crackles(roar, 60, 1500, 4000, 0.12f, true, 203);
  return roar;
}

Samples Burning() {
  // Six seconds of close fire: a breathy flutter of flames and plenty of crackles.
  const int frames = Frames(6.0f);
  Samples body = LoopedNoise(frames, 301, Biquad(Biquad::Type::BandPass, 900, 0.6f));
  Samples low = LoopedNoise(frames, 302, Biquad(Biquad::Type::LowPass, 200, 0.7f));
  for (int i = 0; i < frames; ++i) {
    float flutter = 0.75f + 0.15f * LoopLfo(i, frames, 23) + 0.1f * LoopLfo(i, frames, 37, 0.6f);
    body[i] = (body[i] * 0.8f + low[i] * 1.5f) * flutter;
  }
  Crackles(body, 220, 1800, 7000, 0.45f, true, 303);
  return body;
}

Samples AmbienceNight() {
  // Twelve seconds outside at night: soft wind rising and falling, crickets far off.
  const int frames = Frames(12.0f);
  Noise rnd(401);
  Samples white(frames);
  for (float& v : white) v = rnd.Next();
  Biquad band;
  std::size_t i = 0;
  Samples wind = ProcessLooped(white, [&](float x) {
    std::size_t k = i++ % static_cast<std::size_t>(frames);
    if (k % 64 == 0)
      band.Set(Biquad::Type::BandPass,
               500 + 250 * LoopLfo(k, frames, 1) + 120 * LoopLfo(k, frames, 3, 0.2f), 2.5f);
    return band.Process(x) * (0.6f + 0.35f * LoopLfo(k, frames, 2, 0.1f));
  });
  // Crickets: little trains of 4.6 kHz pulses.
  for (int chirp = 0; chirp < 18; ++chirp) {
    int at = static_cast<int>(rnd.Range(0, static_cast<float>(frames)));
    float hz = rnd.Range(4300, 4900);
    Samples train(Frames(0.16f));
    for (std::size_t j = 0; j < train.size(); ++j) {
      float t = static_cast<float>(j) / kRate;
      float pulse =
          std::fmod(t, 0.04f) < 0.022f ? std::sin(kPi * std::fmod(t, 0.04f) / 0.022f) : 0.0f;
      train[j] = std::sin(kTau * hz * t) * pulse * 0.05f;
    }
    Place(wind, train, at, 1, true);
  }
  return wind;
}

Samples AmbienceSchool() {
  // Eight seconds in the empty school: ventilation hum, a faint air hiss, a clock ticking.
  const int frames = Frames(8.0f);
  Samples air = LoopedNoise(frames, 501, Biquad(Biquad::Type::LowPass, 900, 0.7f));
  for (int i = 0; i < frames; ++i) {
    float t = static_cast<float>(i) / kRate;
    // 50 Hz and its harmonics complete whole cycles in the loop, so the seam is seamless.
    float hum = 0.25f * std::sin(kTau * 50 * t) + 0.12f * std::sin(kTau * 100 * t) +
                0.05f * std::sin(kTau * 150 * t);
    air[i] = air[i] * 0.5f + hum * (0.9f + 0.1f * LoopLfo(i, frames, 1));
  }
  Noise rnd(502);
  for (int s = 0; s < 8; ++s) {
    Samples tick(Frames(0.03f));
    Biquad band(Biquad::Type::BandPass, s % 2 ? 2400 : 2000, 6);
    for (std::size_t j = 0; j < tick.size(); ++j) {
      float t = static_cast<float>(j) / kRate;
      tick[j] = band.Process(rnd.Next()) * AttackDecay(t, 0.0005f, 0.01f) * 0.5f;
    }
    Place(air, tick, Frames(static_cast<float>(s) * 1.0f), 1, true);
  }
  return air;
}

}  // namespace synth
