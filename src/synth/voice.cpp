#include "synth/voice.h"

#include <algorithm>

#include "synth/buffer.h"

namespace synth {
namespace {

struct Vowel {
  float f1, f2, f3;
};
// A small creature's formants (an adult's raised by about a fifth).
constexpr Vowel kA{950, 1550, 3000}, kE{560, 2400, 3200}, kI{380, 2900, 3600}, kO{600, 1050, 3000},
    kU{420, 950, 2800};

Vowel Mix(Vowel a, Vowel b, float t) {
  return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

// One voiced sound: the pitch moves from hz0 to hz1 and the vowel from v0 to v1; `breath` is the
// share of aspiration noise; `h` seconds of breathy onset come first (an "h").
struct Syllable {
  float seconds;
  float hz0, hz1;
  Vowel v0, v1;
  float breath = 0.08f;
  float h = 0.0f;
};

Samples Speak(const Syllable& s, Noise& rnd) {
  Samples out(Frames(s.h + s.seconds));
  Saw glottis;
  Biquad f[3];
  OnePole tilt(3500);
  float phaseJitter = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float voicedT = t - s.h;
    float p = std::clamp(voicedT / s.seconds, 0.0f, 1.0f);
    if (i % 16 == 0) {
      Vowel v = Mix(s.v0, s.v1, p);
      f[0].Set(Biquad::Type::BandPass, v.f1, 5);
      f[1].Set(Biquad::Type::BandPass, v.f2, 9);
      f[2].Set(Biquad::Type::BandPass, v.f3, 12);
      phaseJitter = rnd.Range(-0.01f, 0.01f);
    }
    float hz = s.hz0 * std::pow(s.hz1 / s.hz0, p) * (1 + phaseJitter);
    float voiced = voicedT >= 0 ? tilt.Process(glottis.Next(hz)) : 0.0f;
    float noise = rnd.Next();
    float aspiration = voicedT < 0 ? 1.0f : s.breath;
    float src = voiced * (voicedT < 0 ? 0.0f : 1.0f) + noise * aspiration * 0.6f;
    float v = f[0].Process(src) * 1.0f + f[1].Process(src) * 0.5f + f[2].Process(src) * 0.22f;
    float env = voicedT < 0 ? 0.5f * t / std::max(s.h, 1e-3f)
                            : AttackRelease(voicedT, s.seconds, 0.012f, s.seconds * 0.45f);
    out[i] = v * env;
  }
  return out;
}

Samples Phrase(const std::vector<Syllable>& syllables, const std::vector<float>& gaps,
               std::uint32_t seed) {
  Noise rnd(seed);
  Samples out;
  std::size_t at = 0;
  for (std::size_t k = 0; k < syllables.size(); ++k) {
    Samples part = Speak(syllables[k], rnd);
    if (out.size() < at + part.size()) out.resize(at + part.size());
    Place(out, part, static_cast<int>(at), 1.0f - 0.07f * static_cast<float>(k), false);
    at += part.size() + Frames(k < gaps.size() ? gaps[k] : 0.05f);
  }
  // A gentle low-pass keeps the voice warm rather than shrill.
  Biquad low(Biquad::Type::LowPass, 5200, 0.7f);
  for (float& v : out) v = low.Process(v);
  FadeEdges(out, 0.002f, 0.01f);
  return out;
}

}  // namespace

Samples Laugh(int variant) {
  // Each laugh: a run of short "he"/"hi"/"ha" syllables, falling in pitch, a bit irregular.
  struct Shape {
    int count;
    float hz, fall;
    Vowel vowel;
    float syllable, gap;
  };
  const Shape shapes[6] = {{5, 560, 0.80f, kE, 0.075f, 0.055f}, {4, 620, 0.75f, kI, 0.065f, 0.05f},
                           {6, 500, 0.78f, kA, 0.08f, 0.05f},   {3, 600, 0.70f, kE, 0.09f, 0.07f},
                           {7, 540, 0.72f, kI, 0.06f, 0.045f},  {5, 470, 0.85f, kO, 0.085f, 0.06f}};
  const Shape& s = shapes[(variant - 1) % 6];
  Noise rnd(700 + variant);
  std::vector<Syllable> syllables;
  std::vector<float> gaps;
  for (int k = 0; k < s.count; ++k) {
    float progress = static_cast<float>(k) / static_cast<float>(std::max(1, s.count - 1));
    float hz = s.hz * (1 - (1 - s.fall) * progress) * rnd.Range(0.96f, 1.05f);
    // The first syllable is a little higher and longer: the giggle's upbeat.
    float len = s.syllable * (k == 0 ? 1.3f : rnd.Range(0.85f, 1.15f));
    syllables.push_back(
        {len, hz * (k == 0 ? 1.08f : 1.0f), hz * 0.9f, s.vowel, s.vowel, 0.12f, 0.025f});
    gaps.push_back(s.gap * rnd.Range(0.8f, 1.25f));
  }
  return Phrase(syllables, gaps, 900 + variant);
}

Samples Hit(int variant) {
  // Short yelps: "ow", "oof", "ai", "uh", "eek", ... a quick fall of pitch through a vowel glide.
  struct Shape {
    float seconds, hz0, hz1;
    Vowel v0, v1;
    float breath, h;
  };
  const Shape shapes[9] = {
      {0.28f, 640, 360, kA, kU, 0.08f, 0.0f},    // ow
      {0.22f, 520, 330, kO, kU, 0.25f, 0.02f},   // oof
      {0.26f, 600, 420, kA, kI, 0.06f, 0.0f},    // ai
      {0.16f, 480, 380, kA, kA, 0.12f, 0.0f},    // uh
      {0.20f, 680, 560, kI, kI, 0.05f, 0.0f},    // eek (kept low enough not to shrill)
      {0.30f, 560, 300, kE, kO, 0.10f, 0.015f},  // eh-oh
      {0.18f, 620, 400, kO, kA, 0.10f, 0.0f},    // oa
      {0.24f, 580, 340, kU, kA, 0.15f, 0.0f},    // wah
      {0.34f, 650, 320, kA, kO, 0.07f, 0.02f},   // aaow
  };
  const Shape& s = shapes[(variant - 1) % 9];
  std::vector<Syllable> syllables{{s.seconds, s.hz0, s.hz1, s.v0, s.v1, s.breath, s.h}};
  // A few yelps get a second, smaller grunt: "ow-ow".
  if (variant == 4 || variant == 7)
    syllables.push_back({s.seconds * 0.7f, s.hz0 * 0.9f, s.hz1 * 0.9f, s.v0, s.v1, s.breath, 0});
  return Phrase(syllables, {0.04f}, 1200 + variant);
}

}  // namespace synth
