// The sound registry: plays start through their fade-in, overlapping plays use pooled copies,
// group cross-fades, and fades that run on real time through a pause.
#include <gtest/gtest.h>

#include <vector>

#include "core/pool.h"
#include "core/sounds.h"
#include "core/sounds_late_update.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

// The registry is reached through static functions and outlives a test, so it is cleared on both
// sides of each one. TearDown runs before the members are destroyed, so the last Clear happens
// while the engine and its sources still exist.
class SoundsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Sounds::Clear();
    for (const char* name : {"A", "B", "C"}) sources.push_back(Make(name, 10.0f, true));
    shot = Make("Shot", 0.5f, false);
    sources.push_back(shot);
    Sounds::AddSources(sources);
  }
  void TearDown() override { Sounds::Clear(); }

  AudioSource* Make(const char* name, float seconds, bool loop) {
    // One channel at 1000 samples a second, so half a second is 500 samples and ten seconds are
    // 10,000.
    AudioClip* clip =
        audio->AddClip(name, std::vector<float>(static_cast<int>(seconds * 1000), 0.1f), 1, 1000);
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // Keeps the source silent until a test starts it.
    s->playOnAwake = false;
    s->clip = clip;
    s->loop = loop;
    return s;
  }
  AudioSource* Registered(const char* name) { return Sounds::Registered(name); }
  // An unknown group gives null, turned here into an empty list so that tests can compare lists
  // directly.
  std::vector<std::string> Members(const char* group) {
    const auto* m = Sounds::GroupMembers(group);
    return m ? *m : std::vector<std::string>{};
  }

  // Built first, since the audio system is fetched from it.
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  std::vector<AudioSource*> sources;
  AudioSource* shot = nullptr;
};

TEST_F(SoundsFixture, RegistrationMakesTheUpdaterAndFindsSourcesByName) {
  EXPECT_NE(GameObject::Find("SoundsLateUpdater"), nullptr);
  EXPECT_EQ(Registered("B"), sources[1]);
  // A new registration replaces the names; the updater is not made twice.
  Sounds::AddSources({sources[0]});
  EXPECT_EQ(Registered("B"), nullptr);
  EXPECT_EQ(engine.FindObjectsOfType<SoundsLateUpdate>().size(), 1u);
}

TEST_F(SoundsFixture, DuplicateNamesKeepTheFirstAndAreReported) {
  LogCapture log;
  AudioSource* twin = Make("A", 1.0f, false);
  Sounds::AddSources({sources[0], twin, sources[1]});
  // The twin is skipped but the registration goes on: B, listed after it, is still found.
  EXPECT_EQ(Registered("A"), sources[0]);
  EXPECT_EQ(Registered("B"), sources[1]);
  EXPECT_EQ(log.lines(LogLevel::Error), std::vector<std::string>{"Duplicate sound name: A"});
}

TEST_F(SoundsFixture, PlayStartsInTheSameFrameThroughAShortFadeIn) {
  AudioSource* s = Sounds::Play("Shot");
  EXPECT_EQ(s, shot);
  // Play sets the volume to 0 and leaves the rest to a fader, so a test has to run a frame before
  // it can expect sound.
  EXPECT_EQ(s->volume, 0.0f);
  EXPECT_FALSE(s->isPlaying());  // the fader starts it, in this frame's late update
  engine.RunFrames(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->volume, 1.0f);
  EXPECT_EQ(Sounds::FaderCount(), 0u);
}

TEST_F(SoundsFixture, OverlappingPlayGetsAPooledCopyThatReturnsOnceSilent) {
  Sounds::Play("Shot");
  // A frame is 0.02 s, so the original is still sounding and the next play can't restart it
  // without cutting it off.
  engine.RunFrames(10);  // 0.2 s into the half-second shot
  AudioSource* copy = Sounds::Play("Shot");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, shot);
  EXPECT_EQ(copy->clip.Get(), shot->clip.Get());
  EXPECT_EQ(Sounds::InstancesInUse("Shot"), 1u);
  engine.RunFrames(1);
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_TRUE(copy->isPlaying());       // both heard together
  EXPECT_EQ(audio->activeVoices(), 2);  // two voices on the mixing side
  // Longer than the clip's half second, so the copy has run out and been switched off and handed
  // back.
  engine.RunFor(0.55);
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_FALSE(copy->gameObject()->activeSelf());
  EXPECT_EQ(Sounds::InstancesInUse("Shot"), 0u);
  // Copies are pooled under the source they were made from, so the original is the key.
  EXPECT_EQ(Pool::Instance().PooledCount(*shot), 1u);
  // The next overlapping play reuses that very copy.
  Sounds::Play("Shot");
  // One frame lets the original start again; only then does the next play overlap it and need a
  // copy.
  engine.RunFrames(1);
  EXPECT_EQ(Sounds::Play("Shot"), copy);
  EXPECT_TRUE(copy->gameObject()->activeSelf());
}

TEST_F(SoundsFixture, UnknownNameIsReportedAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(Sounds::Play("NoSuchSound"), nullptr);
  EXPECT_EQ(Sounds::PlayAt("NoSuchSound", {1, 2, 0}), nullptr);
  EXPECT_EQ(log.lines(LogLevel::Warning),
            (std::vector<std::string>{"Could not find sound: NoSuchSound",
                                      "Could not find sound: NoSuchSound"}));
  EXPECT_EQ(Sounds::FaderCount(), 0u);
}

TEST_F(SoundsFixture, PlayAtAndPlayFollowPlaceTheSource) {
  AudioSource* at = Sounds::PlayAt("A", {3, 4, 0});
  EXPECT_EQ(at->transform().position().x, 3.0f);
  GameObject* flame = GameObject::Create("Flame");
  flame->transform().SetPosition({10, 1, 0});
  AudioSource* follow = Sounds::PlayFollow("B", flame->transform());
  // Following is done by parenting, with the local position set to zero, so later moves of the
  // flame carry the sound along with no further calls.
  EXPECT_EQ(follow->transform().parent(), &flame->transform());
  EXPECT_EQ(follow->transform().localPosition().x, 0.0f);
  flame->transform().SetPosition({12, 1, 0});
  EXPECT_EQ(follow->transform().position().x, 12.0f);
}

TEST_F(SoundsFixture, GroupCrossFadeKeepsSharedMembersUntouched) {
  Sounds::PlayGroup({"A", "B"}, "Music", 1.0f);
  EXPECT_EQ(Members("Music"), (std::vector<std::string>{"A", "B"}));
  // A little more than the one-second fade, so both members stand at full volume.
  engine.RunFor(1.1);
  ASSERT_EQ(Registered("B")->volume, 1.0f);
  Registered("B")->volume = 0.8f;  // so any touch on B would show
  Registered("C")->volume = 0.2f;  // C fades in from where it stands

  std::vector<std::string> next = {"B", "C"};
  Sounds::PlayGroup(next, "Music", 1.0f);
  // PlayGroup edits the list it is given: members already in the group are taken out and only the
  // newly started ones remain.
  EXPECT_EQ(next, std::vector<std::string>{"C"});
  EXPECT_EQ(Members("Music"), (std::vector<std::string>{"B", "C"}));
  engine.RunFor(0.5);
  // Halfway, A has gone from 1 to 0.5 and C from 0.2 to 0.2 + 0.8 / 2 = 0.6. The tolerance covers
  // a frame, which moves A by 0.02.
  EXPECT_NEAR(Registered("A")->volume, 0.5f, 0.03f);
  EXPECT_NEAR(Registered("C")->volume, 0.6f, 0.03f);
  EXPECT_TRUE(Registered("A")->isPlaying());
  engine.RunFor(0.6);
  EXPECT_FALSE(Registered("A")->isPlaying());
  EXPECT_TRUE(Registered("B")->isPlaying());
  // Still the odd 0.8 set above: a shared member is neither faded nor restarted.
  EXPECT_EQ(Registered("B")->volume, 0.8f);
  EXPECT_TRUE(Registered("C")->isPlaying());
  EXPECT_EQ(Registered("C")->volume, 1.0f);

  // The same call again changes nothing.
  Sounds::PlayGroup({"B", "C"}, "Music", 1.0f);
  EXPECT_EQ(Sounds::FaderCount(), 0u);
}

TEST_F(SoundsFixture, EmptyGroupFadesOutOnRealTimeWhilePaused) {
  Sounds::PlayGroup({"A", "B", "NotRegistered"}, "Music", 0.1f);
  // A name that is not registered is left out of the group.
  EXPECT_EQ(Members("Music"), (std::vector<std::string>{"A", "B"}));
  engine.RunFor(0.2);
  // Game time stands still from here, so a fade that counted it would never move.
  Time::SetTimeScale(0);
  const float gameTime = Time::time();
  Sounds::PlayGroup({}, "Music", 0.5f);
  EXPECT_TRUE(Members("Music").empty());
  engine.RunFor(0.25);
  // Half of the half-second fade has passed in real time.
  EXPECT_NEAR(Registered("A")->volume, 0.5f, 0.05f);
  engine.RunFor(0.3);
  EXPECT_FALSE(Registered("A")->isPlaying());
  EXPECT_FALSE(Registered("B")->isPlaying());
  EXPECT_EQ(Time::time(), gameTime);
}

TEST_F(SoundsFixture, FadeToZeroStopsButAPartialFadeDoesNot) {
  struct Case {
    float target;
    bool playingAfter;
  } cases[] = {{0.3f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    AudioSource* s = Registered("A");
    // Both cases use the same source, and the first leaves it at 0.3, so volume and playback are
    // set anew.
    s->volume = 1;
    s->Play();
    Sounds::FadeTo(*s, c.target, 0.2f);
    engine.RunFor(0.1);
    // Halfway from 1 to the target: 0.65 for 0.3, and 0.5 for 0.
    EXPECT_NEAR(s->volume, (1 + c.target) / 2, 0.06f);
    engine.RunFor(0.15);
    EXPECT_EQ(Sounds::FaderCount(), 0u);
    EXPECT_FLOAT_EQ(s->volume, c.target);
    EXPECT_EQ(s->isPlaying(), c.playingAfter);
  }
}

TEST_F(SoundsFixture, OldestFaderWinsUntilItCompletes) {
  AudioSource* s = Registered("A");
  s->Play();
  s->volume = 1;
  Sounds::FadeTo(*s, 0.0f, 1.0f);  // older
  Sounds::FadeTo(*s, 1.0f, 0.1f);  // newer, from 1 to 1
  engine.RunFor(0.5);
  // The older fade is halfway from 1 to 0. Had the newer one been in charge, the volume would be
  // 1.
  EXPECT_NEAR(s->volume, 0.5f, 0.03f);
}

TEST_F(SoundsFixture, StopAllFadesRegisteredSourcesAndCopies) {
  Sounds::Play("A");
  Sounds::Play("Shot");
  engine.RunFrames(1);
  AudioSource* copy = Sounds::Play("Shot");
  engine.RunFrames(1);
  Sounds::StopAll(0.1f);
  // The shot is well short of its half second here, so its silence comes from the fade and not
  // from the clip's end.
  engine.RunFor(0.15);
  EXPECT_FALSE(Registered("A")->isPlaying());
  EXPECT_FALSE(shot->isPlaying());
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(Sounds::InstancesInUse("Shot"), 0u);
}

TEST_F(SoundsFixture, DestroyedSourcesDropTheirFadesAndLookups) {
  AudioSource* s = Registered("C");
  Sounds::FadeTo(*s, 1, 1);
  DestroyImmediate(s->gameObject());
  // The fader is dropped in the next frame's update rather than when its source is destroyed.
  engine.RunFrames(1);
  EXPECT_EQ(Sounds::FaderCount(), 0u);
  LogCapture log;
  EXPECT_EQ(Sounds::Play("C"), nullptr);
  EXPECT_EQ(log.lines(LogLevel::Warning), std::vector<std::string>{"Could not find sound: C"});
}

}  // namespace
}  // namespace ember
