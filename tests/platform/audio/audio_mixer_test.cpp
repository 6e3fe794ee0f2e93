// The mixer measured on its output: decibel gains, the pan law, snapshots and the limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// Plays clips of one constant value through the engine and the mixer, renders into a buffer, and
// compares the samples with gains worked out by formula. With a constant signal every settled
// sample is level times gain, so a single frame is enough to measure. The tests set up sources and
// gains, run an engine frame, then render; changes are ramped, so exact values are read only after
// the ramps are over. This level is low enough for one source to pass the limiter unchanged.
constexpr float kLevel = 0.5f;

class MixerOutput : public ::testing::Test {
 protected:
  AudioSource* Source(const char* group, float pan = 0, float level = kLevel) {
    // The clip has the mixer's own rate, so resampling plays no part, and it loops so that a long
    // measurement does not run off its end.
    AudioClip* clip =
        audio->AddClip("dc", std::vector<float>(48000 * 4, level), 1, audio->outputRate());
    auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->clip = clip;
    s->panStereo = pan;
    s->outputAudioMixerGroup = group ? audio->mixer().FindGroup(group) : nullptr;
    return s;
  }
  // Mixes past the gain ramps (and the limiter's recovery) and returns the last frame.
  std::pair<float, float> Settled() {
    engine.Frame();
    // Left and right alternate, so 4800 frames need 9600 floats.
    std::vector<float> out(2 * 4800);
    for (int i = 0; i < 10; ++i) audio->Render(out.data(), 4800);
    return {out[out.size() - 2], out.back()};
  }

  // Must stay above `audio`: members are built in the order they are declared, and `audio` is
  // obtained from the engine.
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
};

struct GainCase {
  const char* parameter;
  const char* group;
  float decibels;
};

TEST_F(MixerOutput, ExposedDecibelsScaleTheirGroupExactly) {
  const GainCase cases[] = {{"MusicVolume", "Music", 0},
                            {"MusicVolume", "Music", -6},
                            {"MusicVolume", "Music", -24},
                            {"SfxVolume", "Sfx", -12},
                            {"SfxVolume", "Sfx", -40}};
  for (const GainCase& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.decibels));
    AudioSource* s = Source(c.group);
    s->Play();
    ASSERT_TRUE(audio->mixer().SetFloat(c.parameter, c.decibels));
    auto [left, right] = Settled();
    // Decibels become a factor of 10^(dB / 20), and the centre pan gives each side sqrt(0.5). For
    // -6 dB: 0.5 * 0.501 * 0.707 = 0.177.
    float expected = kLevel * std::pow(10.0f, c.decibels / 20) * std::sqrt(0.5f);
    EXPECT_NEAR(left, expected, 1e-4f);
    EXPECT_NEAR(right, expected, 1e-4f);
    // The loop shares one mixer, so a source left playing, or a parameter left turned down, would
    // spoil the next case.
    DestroyImmediate(s->gameObject());
    audio->mixer().SetFloat(c.parameter, 0);
  }
}

TEST_F(MixerOutput, SilentAtMinusEightyAndOtherGroupUntouched) {
  AudioSource* music = Source("Music");
  music->Play();
  audio->mixer().SetFloat("SfxVolume", -80);
  auto [left, right] = Settled();
  EXPECT_NEAR(left, kLevel * std::sqrt(0.5f), 1e-4f);
  audio->mixer().SetFloat("MusicVolume", -80);
  std::tie(left, right) = Settled();
  // Exact on purpose: by the formula -80 dB would leave about 0.000035, which the tolerance used
  // elsewhere would let pass as silence.
  EXPECT_EQ(left, 0.0f);
  EXPECT_EQ(right, 0.0f);
  float db = 0;
  EXPECT_TRUE(audio->mixer().GetFloat("MusicVolume", db));
  EXPECT_EQ(db, -80.0f);
  EXPECT_FALSE(audio->mixer().SetFloat("NoSuchVolume", -3));
}

TEST_F(MixerOutput, EqualPowerPan) {
  for (float pan : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) {
    SCOPED_TRACE(pan);
    AudioSource* s = Source(nullptr, pan);
    s->Play();
    auto [left, right] = Settled();
    // Maps pan from -1..1 to an angle from 0 to a quarter turn; pan 0 gives 45 degrees, where
    // cosine and sine are both 0.707.
    float angle = (pan + 1) * 0.25f * 3.14159265f;
    EXPECT_NEAR(left, kLevel * std::cos(angle), 1e-4f);
    EXPECT_NEAR(right, kLevel * std::sin(angle), 1e-4f);
    // Equal power: the total stays the same wherever the source stands.
    EXPECT_NEAR(left * left + right * right, kLevel * kLevel, 1e-4f);
    DestroyImmediate(s->gameObject());
  }
}

TEST_F(MixerOutput, VolumeAndGroupGainMultiply) {
  AudioSource* s = Source("Sfx", 1.0f);
  s->volume = 0.5f;
  s->Play();
  audio->mixer().SetFloat("SfxVolume", -6);
  auto [left, right] = Settled();
  EXPECT_NEAR(left, 0.0f, 1e-6f);
  // Panned fully right, the centre factor drops out: 0.5 * 0.5 * 0.501 = 0.125.
  EXPECT_NEAR(right, kLevel * 0.5f * std::pow(10.0f, -6.0f / 20), 1e-4f);
}

TEST_F(MixerOutput, SnapshotTransitionMovesOnRealTimeWhilePaused) {
  AudioMixer& mixer = audio->mixer();
  AudioMixerSnapshot* paused = mixer.FindSnapshot("Paused");
  ASSERT_NE(paused, nullptr);
  AudioSource* s = Source("Music");
  s->Play();
  Time::SetTimeScale(0);
  paused->TransitionTo(1.0f);
  engine.RunFor(0.5);
  EXPECT_NEAR(mixer.FindGroup("Music")->snapshotDecibels(), -3.0f, 0.1f);  // half way to -6
  // Now 1.1 s into a transition of 1 s: the value must stop at its target, not run past it.
  engine.RunFor(0.6);
  EXPECT_FLOAT_EQ(mixer.FindGroup("Music")->snapshotDecibels(), -6.0f);
  // The player's own setting adds on top of the snapshot.
  mixer.SetFloat("MusicVolume", -6);
  auto [left, right] = Settled();
  EXPECT_NEAR(left, kLevel * std::pow(10.0f, -12.0f / 20) * std::sqrt(0.5f), 1e-4f);
  // A transition of zero length takes effect at once; no frame runs before the check.
  mixer.FindSnapshot("Default")->TransitionTo(0);
  EXPECT_FLOAT_EQ(mixer.FindGroup("Music")->snapshotDecibels(), 0.0f);
}

TEST_F(MixerOutput, LoudSumIsLimitedNotClipped) {
  // Each side sums to 6 * 0.9 * 0.707, about 3.8, far above the ceiling.
  for (int i = 0; i < 6; ++i) Source(nullptr, 0, 0.9f)->Play();
  engine.Frame();
  std::vector<float> out(2 * 4800);
  float peak = 0;
  for (int block = 0; block < 5; ++block) {
    audio->Render(out.data(), 4800);
    for (float v : out) peak = std::max(peak, std::fabs(v));
  }
  // The peak covers the first block too, so the limiter may not overshoot while it takes hold. The
  // lower bound below shows that it does not turn the sum down further than needed.
  EXPECT_LE(peak, VoiceMixer::kLimiterCeiling + 1e-6f);
  EXPECT_GT(peak, VoiceMixer::kLimiterCeiling * 0.99f);
}

TEST_F(MixerOutput, GainChangesRampWithoutAJump) {
  AudioSource* s = Source(nullptr);
  s->Play();
  // Reaches full level first, so the ramp measured below starts from there and not from the
  // source's own start.
  Settled();
  s->volume = 0.0f;
  engine.Frame();
  std::vector<float> out(2 * 512);
  audio->Render(out.data(), 512);
  // The first frame after the change is still near full level; silence is reached within 5 ms.
  EXPECT_GT(out[0], kLevel * std::sqrt(0.5f) * 0.9f);
  // The left sample of frame 300, which is 6.25 ms into the block at 48000 Hz.
  EXPECT_NEAR(out[2 * 300], 0.0f, 1e-6f);
}

}  // namespace
}  // namespace ember
