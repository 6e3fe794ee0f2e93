#include "synth/music.h"

#include "synth/buffer.h"
#include "synth/instruments.h"

namespace synth {
namespace {

// Places parts on a loop measured in beats.
class Score {
 public:
  Score(float bpm, int beats)
      : beat_(60.0f / bpm), loop_(Frames(beat_ * static_cast<float>(beats))) {}
  float beat() const { return beat_; }
  void Add(float atBeat, const Samples& part, float gain) {
    Place(loop_, part, Frames(atBeat * beat_), gain, true);
  }
  Samples& samples() { return loop_; }

 private:
  float beat_;
  Samples loop_;
};

Samples MixWithRoom(Samples dry, float size, float damping, float wet) {
  Samples room = Room(dry, size, damping, true);
  for (std::size_t i = 0; i < dry.size(); ++i) dry[i] += room[i] * wet;
  return dry;
}

}  // namespace

Samples MusicMenu() {
  // 72 bpm, eight bars in D minor, ending on A major so the loop leans back into its start.
  Score score(72, 32);
  const int chords[8][3] = {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55},
                            {50, 53, 57}, {43, 46, 50}, {46, 50, 53}, {45, 49, 52}};
  // Music-box line: eighth-note steps, -1 rests; indexes into the bar's chord (+12 per octave).
  const int melody[8][8] = {{2, -1, 1, 0, -1, 1, 2, -1}, {0, -1, 1, 2, 1, -1, -1, -1},
                            {2, 1, -1, 0, 1, -1, 2, 3},  {2, -1, -1, 1, 0, -1, -1, -1},
                            {0, 1, 2, -1, 3, -1, 2, 1},  {2, -1, 1, -1, 0, -1, 1, -1},
                            {1, 2, 3, -1, 2, -1, 1, 0},  {1, -1, 0, -1, 2, -1, -1, -1}};
  std::uint32_t seed = 11;
  for (int bar = 0; bar < 8; ++bar) {
    float at = static_cast<float>(bar) * 4.0f;
    for (int k = 0; k < 3; ++k)
      score.Add(at, Pad(MidiToHz(static_cast<float>(chords[bar][k])), 4 * score.beat(), seed++),
                0.28f);
    score.Add(at, Pad(MidiToHz(static_cast<float>(chords[bar][0] - 12)), 4 * score.beat(), seed++),
              0.32f);
    for (int step = 0; step < 8; ++step) {
      int m = melody[bar][step];
      if (m < 0) continue;
      int note = chords[bar][m % 3] + 24 + 12 * (m / 3);
      score.Add(at + static_cast<float>(step) * 0.5f,
                Bell(MidiToHz(static_cast<float>(note)), 0.6f), 0.22f);
    }
    // A low pulse on the first and third beat keeps it moving without a drum.
    score.Add(at, Pluck(MidiToHz(static_cast<float>(chords[bar][0] - 12)), 1.2f, 0.1f, seed++),
              0.35f);
    score.Add(at + 2.5f,
              Pluck(MidiToHz(static_cast<float>(chords[bar][2] - 12)), 0.8f, 0.1f, seed++), 0.22f);
  }
  return MixWithRoom(score.samples(), 0.8f, 0.4f, 0.5f);
}

Samples MusicPlay() {
  // 140 bpm, sixteen bars in E minor with a sneaky B major turn: plucked riff, then a reedy lead.
  Score score(140, 64);
  const int roots[8] = {40, 40, 36, 36, 38, 38, 35, 35};  // E E C C D D B B
  const int thirds[8] = {43, 43, 40, 40, 42, 42, 39, 39};
  const int bassPattern[8] = {0, 0, 12, 0, 7, 0, 12, 10};
  // Melody in semitones above E4 (64), per eighth; -99 rests. Two four-bar phrases.
  const int riff[32] = {0, -99, 3, 5, 7, -99, 6,  7,   8,  7,   5, 3, 0, -99, -99, -1,
                        0, -99, 3, 5, 7, 10,  12, -99, 11, -99, 7, 8, 6, -99, 3,   -99};
  std::uint32_t seed = 101;
  for (int bar = 0; bar < 16; ++bar) {
    float at = static_cast<float>(bar) * 4.0f;
    int chord = (bar / 2) % 8;
    int root = roots[chord];
    for (int e = 0; e < 8; ++e) {
      int note = root + bassPattern[e];
      if (e == 7 && chord >= 6) note = root + 11;  // B: leading tone back to E
      score.Add(at + static_cast<float>(e) * 0.5f,
                Bass(MidiToHz(static_cast<float>(note)), 0.42f * score.beat()), 0.42f);
    }
    // Drums: kick on 1 and 3 (and the 'and' of 3 every other bar), snare on 2 and 4, hats.
    score.Add(at, Kick(), 0.9f);
    score.Add(at + 2, Kick(), 0.9f);
    if (bar % 2 == 1) score.Add(at + 2.5f, Kick(), 0.6f);
    score.Add(at + 1, Snare(seed++), 0.55f);
    score.Add(at + 3, Snare(seed++), 0.55f);
    for (int e = 0; e < 8; ++e)
      score.Add(at + static_cast<float>(e) * 0.5f, Hat(e == 7 && bar % 4 == 3, seed++),
                e % 2 ? 0.22f : 0.32f);
    // Offbeat chord stabs on the third.
    for (int e : {1, 3, 5, 7})
      score.Add(at + static_cast<float>(e) * 0.5f,
                Pluck(MidiToHz(static_cast<float>(thirds[chord] + 12)), 0.15f, 0.6f, seed++),
                0.18f);
    // Melody: plucked in the first eight bars, the lead in the second eight.
    for (int e = 0; e < 8; ++e) {
      int step = riff[(bar % 4) * 8 + e];
      if (step == -99) continue;
      float hz = MidiToHz(static_cast<float>(64 + step));
      if (bar < 8)
        score.Add(at + static_cast<float>(e) * 0.5f, Pluck(hz * 2, 0.3f, 0.8f, seed++), 0.4f);
      else
        score.Add(at + static_cast<float>(e) * 0.5f, Lead(hz, 0.45f * score.beat()), 0.55f);
    }
  }
  return MixWithRoom(score.samples(), 0.35f, 0.5f, 0.25f);
}

}  // namespace synth
