// Sources play on real time on every backend: one-shots end by themselves, loops wrap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// Checks the playing state of a source from two sides: what the component reports as engine time
// passes, and how many voices the mixer still holds as output is rendered. RunFor moves the first
// and Render the second, so a test can advance either one without the other. The sources share the
// fixture's engine and audio system. The last test builds its own engine, because there an opened
// device does the mixing.
class SourceFixture : public ::testing::Test {
 protected:
  // A source with a clip of `seconds` at 1000 Hz (whole milliseconds are easy to read).
  AudioSource* Make(float seconds, bool loop) {
    // The length follows from samples over rate: 0.5 s gives 500 samples at 1000 Hz.
    AudioClip* clip = audio->AddClip(
        "tone", std::vector<float>(static_cast<int>(seconds * 1000), 0.25f), 1, 1000);
    auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clip;
    s->loop = loop;
    return s;
  }
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
};

TEST_F(SourceFixture, OneShotStopsAfterItsLengthOfRealTimeEvenWhilePaused) {
  AudioSource* s = Make(0.5f, false);
  // Stops game time but not real time, which is what sources run on.
  Time::SetTimeScale(0);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  engine.RunFor(0.3);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
  engine.RunFor(0.3);
  EXPECT_FALSE(s->isPlaying());
  // A finished source reports 0, not the end of its clip.
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(SourceFixture, LoopWrapsAndKeepsPlaying) {
  AudioSource* s = Make(0.5f, true);
  s->Play();
  engine.RunFor(1.2);
  EXPECT_TRUE(s->isPlaying());
  // 1.2 s into a loop of 0.5 s is two full rounds and 0.2 s.
  EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceFixture, PlayAgainRestartsAndSetTimeSeeks) {
  AudioSource* s = Make(1.0f, false);
  s->Play();
  engine.RunFor(0.4);
  s->Play();
  EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
  // Seeking while playing moves the current play: from 0.9 s, another 0.2 s passes the end at 1 s.
  s->SetTime(0.9f);
  engine.RunFor(0.2);
  EXPECT_FALSE(s->isPlaying());
  s->Stop();
  s->SetTime(0.25f);  // while stopped: where the next play begins
  s->Play();
  EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
}

TEST_F(SourceFixture, SwitchedOffSourcesStopAndStayMute) {
  AudioSource* s = Make(2.0f, true);
  s->Play();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Play on an inactive object is ignored, not kept for later; the same holds below for a disabled
  // component.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  s->gameObject()->SetActive(true);
  s->SetEnabled(false);
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceFixture, PlayOnAwakeStartsWhenEnabled) {
  AudioClip* clip = audio->AddClip("tone", std::vector<float>(1000, 0.1f), 1, 1000);
  GameObject* go = GameObject::Create("Later");
  // Inactive before the component is added, so that the clip can be set before the source is first
  // enabled. playOnAwake is left at its default, which is on.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = clip;
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(SourceFixture, DeviceVoicesFollowTheSources) {
  AudioSource* shortOne = Make(0.05f, false);
  AudioSource* looping = Make(0.05f, true);
  shortOne->Play();
  looping->Play();
  engine.Frame();
  std::vector<float> out(2 * 480);
  // Ten frames are enough for the mixer to take up both voices, while each clip of 0.05 s lasts
  // far longer.
  audio->Render(out.data(), 10);
  EXPECT_EQ(audio->activeVoices(), 2);
  // 0.1 s of output: the one-shot has run out on the mixing side too.
  for (int i = 0; i < 10; ++i) audio->Render(out.data(), 480);
  EXPECT_EQ(audio->activeVoices(), 1);
  DestroyImmediate(looping->gameObject());
  // The voice of a destroyed source leaves the mixer only after a further engine frame and a
  // render.
  engine.Frame();
  audio->Render(out.data(), 480);
  EXPECT_EQ(audio->activeVoices(), 0);
}

TEST_F(SourceFixture, ResamplesToTheOutputRate) {
  // A 1 kHz-rate clip of one second lasts one second of 48 kHz output.
  AudioSource* s = Make(1.0f, false);
  s->Play();
  engine.Frame();
  std::vector<float> out(2 * 4800);
  // Nine blocks are 43200 of the 48000 frames the clip lasts, so its voice must still be there;
  // the tenth uses up the rest.
  for (int i = 0; i < 9; ++i) audio->Render(out.data(), 4800);
  EXPECT_EQ(audio->activeVoices(), 1);
  audio->Render(out.data(), 4800);
  audio->Render(out.data(), 10);
  EXPECT_EQ(audio->activeVoices(), 0);
}

TEST(AudioDeviceTest, OpensTheDummyDeviceAndMixesOnItsThread) {
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  // A machine without an audio driver skips the test instead of failing it.
  if (!audio->OpenDevice()) GTEST_SKIP() << "no audio driver available";
  EXPECT_GT(audio->outputRate(), 0);
  AudioClip* clip = audio->AddClip("tone", std::vector<float>(4800, 0.2f), 1, 48000);
  auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
  s->clip = clip;
  s->loop = true;
  s->Play();
  engine.RunFrames(5);
  std::vector<float> out(16);
  EXPECT_FALSE(audio->Render(out.data(), 8));  // the device owns the mixing now
  audio->CloseDevice();
  // With the device closed, rendering by hand works again.
  EXPECT_TRUE(audio->Render(out.data(), 8));
}

}  // namespace
}  // namespace ember
