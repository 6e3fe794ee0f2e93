// Gas tubes: the flame's touch lights the fuse once, the blast follows after the delay with its
// effect, sound and the flame's cry, pushes the bodies in range (falling off outward, the same
// for all when directed), and a restart puts the tube back without calling off a burning fuse.
#include "fire/bomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/particle_system_pool_on_stop_action.h"
#include "core/pool.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "player/player.h"

namespace ember {
namespace {

constexpr float kDegToRad = 3.14159265f / 180;

// A round controller (started before anything else exists, so it records no bodies), the three
// explosion sounds and the flame's cries registered as short clips, and no gravity.
class BombTest : public ::testing::Test {
 protected:
  // The sounds, the random generator and the game session are reached through static calls rather
  // than through the fixture, so each is put in a known state here instead of being taken as the
  // last test left it. The fixed seed makes whatever is drawn from Random come out the same on
  // every run.
  void SetUp() override {
    Sounds::Clear();
    Random::InitState(11);
    GameSession::Instance().SetState(GameState::Uninitialized);
    Physics2D::SetGravity({0, 0});
    std::vector<AudioSource*> sources;
    for (const std::string& name : Bomb::SfxGastubeExplosion) sources.push_back(MakeSound(name));
    for (const std::string& name : Player::SfxHit) sources.push_back(MakeSound(name));
    Sounds::AddSources(sources);
    level = GameObject::Create("Level")->AddComponent<Level>();
    engine.RunFrames(1);
    // Exploded belongs to the class, not to one tube, so the counter rises for a blast of any
    // tube. Tests with several tubes therefore compare it with its value from just before.
    exploded = Bomb::Exploded.Subscribe([this](Vector3) { ++explosions; });
  }
  void TearDown() override {
    // The listener captures this fixture, so it is let go before the fixture's members are
    // destroyed.
    exploded.Reset();
    Sounds::Clear();
    GameSession::Instance().SetState(GameState::Uninitialized);
  }

  AudioSource* MakeSound(const std::string& name) {
    // 50 samples at 1000 a second give 0.05 s. A test that asks what is playing has to do so right
    // after the blast, and a wait of 0.2 s is enough for silence.
    AudioClip* clip = audio->AddClip(name, std::vector<float>(50, 0.1f), 1, 1000);  // 0.05 s
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    // Otherwise a source could count as playing without any blast having asked for it.
    s->playOnAwake = false;
    s->clip = clip;
    return s;
  }
  // The tube has no rigidbody of its own. Tests run a frame after making one before they move it
  // or light it by hand.
  Bomb* MakeTube(Vector2 at, float rotation = 0, bool trigger = true) {
    GameObject* go = GameObject::Create("GasTube");
    go->transform().SetPosition(at);
    go->transform().SetRotation(rotation);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({0.4f, 1});
    box->SetIsTrigger(trigger);
    return go->AddComponent<Bomb>();
  }
  // With gravity off, a body made here rests until something pushes it, so its velocity right
  // after a blast is the blast's push alone.
  Rigidbody2D* MakeBody(Vector2 at, const char* tag = "Untagged", float radius = 0.1f) {
    GameObject* go = GameObject::Create("Crate");
    go->tag = tag;
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return body;
  }
  // The flame's collider, for lighting fuses by hand.
  Collider2D& Flame() {
    // Made on first use and then shared. At (-50, -50) it is about 70 units from the origin, so it
    // neither touches a tube there nor takes a place among the colliders a blast of radius 10
    // finds. The tests hand it to the tube's handlers directly, without any physical contact.
    if (!flame) flame = MakeBody({-50, -50}, "Player")->gameObject()->GetComponent<Collider2D>();
    return *flame;
  }
  // Lights the tube's fuse and runs until it has gone off; false if it never does.
  bool Blast(Bomb* tube) {
    // Running one frame at a time and stopping at the first change lets the caller read velocities
    // and sounds in the frame of the blast, before bodies collide or clips end. Thirty frames of
    // 0.02 s allow 0.6 s for the fuse. Two blasts in the same frame also give false.
    int before = explosions;
    tube->OnTriggerEnter2D(Flame());
    for (int i = 0; i < 30 && explosions == before; ++i) engine.RunFrames(1);
    return explosions == before + 1;
  }
  // The explosion sound that is playing, -1 for none.
  int PlayingSound() {
    // If several were playing, the highest index would win.
    int playing = -1;
    for (std::size_t i = 0; i < Bomb::SfxGastubeExplosion.size(); ++i)
      if (Sounds::Registered(Bomb::SfxGastubeExplosion[i])->isPlaying())
        playing = static_cast<int>(i);
    return playing;
  }
  // A one-shot burst of 20 particles that live `lifetime` seconds.
  ParticleSystem* MakeEffect(float lifetime = 1, bool returnsWhenStopped = false) {
    // The rate is zero and the one burst comes at time 0, so a copy that has just started holds
    // exactly 20 particles, and a count of 20 shows that it played from the beginning.
    GameObject* go = GameObject::CreateTemplate("Explosion");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->startLifetime = lifetime;
    ps->bursts = {ParticleBurst{0, 20}};
    if (returnsWhenStopped) go->AddComponent<ParticleSystemPoolOnStopAction>();
    return ps;
  }

  // Declared first because the initializer of audio below uses it, and so also destroyed last,
  // after the subscription.
  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  Level* level = nullptr;
  Collider2D* flame = nullptr;
  int explosions = 0;
  Subscription exploded;
};

// Here the contact comes from the physics step, not from a handler called by hand. The mover
// starts 1.5 away with radius 0.3 and the tube is 0.2 wide on that side, so a gap of 1.0 closes at
// speed 5 in 0.2 s, well within the 75 frames (1.5 s).
TEST_F(BombTest, TheFlamesTouchLightsTheFuseAndTheBlastFollowsAfterTheDelay) {
  struct Case {
    const char* what;
    const char* tag;
    bool trigger;
    bool explodes;
  };
  const Case cases[] = {
      {"the flame passes through a trigger", "Player", true, true},
      {"the flame knocks into a solid tube", "Player", false, true},
      {"a crate knocks into it", "Untagged", false, false},
  };
  float x = 0;
  for (const Case& c : cases) {
    x += 100;  // every case far from the others
    Bomb* tube = MakeTube({x, 0}, 0, c.trigger);
    Rigidbody2D* mover = MakeBody({x - 1.5f, 0}, c.tag, 0.3f);
    if (c.trigger) mover->SetBodyType(RigidbodyType2D::Kinematic);
    mover->SetVelocity({5, 0});
    int before = explosions;
    // Negative means not seen yet, so each time is taken once, at the first frame that shows the
    // change.
    float litAt = -1, wentOffAt = -1;
    for (int i = 0; i < 75; ++i) {
      engine.RunFrames(1);
      if (litAt < 0 && tube->IsIgnited()) litAt = Time::time();
      if (wentOffAt < 0 && explosions > before) wentOffAt = Time::time();
    }
    EXPECT_EQ(explosions - before, c.explodes ? 1 : 0) << c.what;
    if (!c.explodes) continue;
    EXPECT_FALSE(tube->gameObject()->activeSelf()) << c.what;
    // Both times are read after a whole frame, so each can be off by up to one step of 0.02 s; the
    // tolerance is two steps and a little for rounding.
    EXPECT_NEAR(wentOffAt - litAt, tube->ExplosionDelay, 0.041f) << c.what;
  }
}

TEST_F(BombTest, TouchingALitOrExplodedTubeChangesNothing) {
  Bomb* tube = MakeTube({0, 0});
  engine.RunFrames(1);
  tube->OnTriggerEnter2D(Flame());
  engine.RunFor(0.1);
  tube->OnTriggerEnter2D(Flame());  // the fuse does not start again
  // The first fuse is now 0.24 s old and has run out, while one started again by the second touch
  // would be just 0.14 s old.
  engine.RunFor(0.14);
  EXPECT_EQ(explosions, 1);
  EXPECT_FALSE(tube->gameObject()->activeSelf());
  // The tube is inactive by now, so both handlers are called directly to show that neither lights
  // it again.
  tube->OnTriggerEnter2D(Flame());
  Collision2D knock;
  knock.collider = &Flame();
  tube->OnCollisionEnter2D(knock);
  engine.RunFor(1.0);
  EXPECT_EQ(explosions, 1);
}

// The expected speed is 10 * (1 - distance / 10): at 2.5 that is 7.5, at 5 it is 5. At 10.05 the
// body's collider, of radius 0.1, still reaches into the circle, but the formula would give -0.05,
// a pull inward; the tolerance of 0.01 is tight enough to catch that.
TEST_F(BombTest, TheOutwardPushFallsOffLinearlyToTheRim) {
  struct Case {
    const char* what;
    float distance;
    float speed;  // of a body of mass 1 with Force 10 and Radius 10
    int colliders = 1;
  };
  const Case cases[] = {
      {"at the centre: no direction, no push", 0, 0},
      {"a quarter of the way out", 2.5f, 7.5f},
      {"half way out: half the force", 5, 5},
      {"two colliders in range: two pushes", 5, 10, 2},
      {"at the rim", 10, 0},
      {"touching the circle from outside the rim", 10.05f, 0},
      {"beyond the circle", 15, 0},
  };
  // Away from the origin, so that directions measured from the world's centre instead of the
  // tube's would fail.
  Bomb* tube = MakeTube({1, 2});
  std::vector<Rigidbody2D*> bodies;
  std::vector<Vector2> outward;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Steps of 50 degrees give each body its own direction and keep them from touching one
    // another.
    float angle = 50.f * static_cast<float>(i) * kDegToRad;
    outward.push_back({std::cos(angle), std::sin(angle)});
    bodies.push_back(MakeBody(Vector2{1, 2} + outward.back() * cases[i].distance));
    // The push is given per collider, so a second one on the same body doubles it: 5 + 5 = 10.
    if (cases[i].colliders == 2)
      bodies.back()->gameObject()->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
  }
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(tube));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Vector2 v = bodies[i]->velocity();
    EXPECT_NEAR(v.magnitude(), cases[i].speed, 0.01f) << cases[i].what;
    // A body at rest has no direction to compare.
    if (cases[i].speed > 0) {
      EXPECT_NEAR(Vector2::Dot(v.normalized(), outward[i]), 1, 1e-4f) << cases[i].what;
    }
    EXPECT_FALSE(std::isnan(v.x)) << cases[i].what;
  }
}

TEST_F(BombTest, ADirectedTubePushesEveryBodyInRangeTheSame) {
  struct Case {
    const char* what;
    float tubeRotation;
    bool directionIsWorld;
    Vector2 push;  // Direction (1, 0), Radius 10, Force 10: strength 0.9
  };
  const Case cases[] = {
      {"unturned", 0, false, {9, 0}},
      {"turned a quarter: the push turns with it", 90, false, {0, 9}},
      {"turned, but the direction is the world's", 90, true, {9, 0}},
      {"turned half way", 180, false, {-9, 0}},
  };
  float x = 0;
  for (const Case& c : cases) {
    x += 100;
    Bomb* tube = MakeTube({x, 0}, c.tubeRotation);
    tube->IsDirected = true;
    tube->Direction = {1, 0};
    tube->DirectionIsWorld = c.directionIsWorld;
    // These stand 0, 5 and 9 from the tube, where the outward push would give speeds of 0, 5 and
    // 1. Equal velocities thus show that neither distance nor position counts when the tube is
    // directed.
    std::vector<Rigidbody2D*> inRange = {MakeBody({x, 0}), MakeBody({x - 3, 4}),
                                         MakeBody({x + 9, 0})};
    Rigidbody2D* outside = MakeBody({x, 12});
    engine.RunFrames(1);
    ASSERT_TRUE(Blast(tube)) << c.what;
    for (Rigidbody2D* body : inRange) {
      EXPECT_NEAR(body->velocity().x, c.push.x, 1e-3f) << c.what;
      EXPECT_NEAR(body->velocity().y, c.push.y, 1e-3f) << c.what;
    }
    EXPECT_EQ(outside->velocity(), Vector2{}) << c.what;
  }
}

TEST_F(BombTest, ABlastOfRadiusZeroStillRuns) {
  Bomb* tube = MakeTube({0, 0});
  tube->Radius = 0;
  Rigidbody2D* atCentre = MakeBody({0, 0});
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(tube));
  // The blast writes the small minimum back to the field. With a radius of zero, distance / radius
  // for the body at the centre would be 0 / 0, and the NaN would end up in its velocity.
  EXPECT_FLOAT_EQ(tube->Radius, 0.00001f);
  EXPECT_FALSE(tube->gameObject()->activeSelf());
  Vector2 v = atCentre->velocity();
  EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
  EXPECT_EQ(v, Vector2{});
}

TEST_F(BombTest, TheTubesOwnBodyTakesNoPart) {
  // Directed, so that a body at the centre would be pushed too.
  Bomb* tube = MakeTube({0, 0});
  tube->IsDirected = true;
  tube->Direction = {1, 0};
  Rigidbody2D* own = tube->gameObject()->AddComponent<Rigidbody2D>();
  // Shows that the blast did push, so the zero velocity of the tube's own body means it was left
  // out.
  Rigidbody2D* near = MakeBody({2, 0});
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(tube));
  EXPECT_NEAR(near->velocity().x, 9, 0.01f);
  EXPECT_EQ(own->velocity(), Vector2{});
}

TEST_F(BombTest, AtMost128CollidersArePushed) {
  Bomb* tube = MakeTube({0, 0});
  std::vector<Rigidbody2D*> ring;
  for (int i = 0; i < 130; ++i) {
    // Neighbours on the ring are about 0.24 apart and each is 0.2 wide, so they do not touch and
    // shove one another.
    float angle = static_cast<float>(i) * 360.f / 130 * kDegToRad;
    ring.push_back(MakeBody({5 * std::cos(angle), 5 * std::sin(angle)}));
  }
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(tube));
  int pushed = 0;
  // At half the radius a pushed body has speed 5 and one left out has 0, so 4 parts them clearly.
  // Which two are left out is not checked.
  for (Rigidbody2D* body : ring) pushed += body->velocity().magnitude() > 4 ? 1 : 0;
  EXPECT_EQ(pushed, 128);
}

TEST_F(BombTest, TheExplosionSoundNeverRepeatsTwiceInARow) {
  Bomb* tube = MakeTube({0, 0});
  engine.RunFrames(1);
  std::vector<int> played;
  for (int round = 0; round < 12; ++round) {
    ASSERT_TRUE(Blast(tube));
    played.push_back(PlayingSound());
    engine.RunFor(0.2);  // the sound has ended
    // Brings the hidden tube back, ready for the next round.
    level->Restart();
    engine.RunFrames(1);
  }
  for (std::size_t i = 0; i < played.size(); ++i) {
    ASSERT_GE(played[i], 0) << "blast " << i << " made no sound";
    if (i > 0) {
      EXPECT_NE(played[i], played[i - 1]) << "blast " << i;
    }
  }
  // Swapping between two sounds, as in 0, 1, 0, 1, would pass the check above; these three demand
  // that every sound turns up within the twelve blasts.
  EXPECT_NE(std::find(played.begin(), played.end(), 0), played.end());
  EXPECT_NE(std::find(played.begin(), played.end(), 1), played.end());
  EXPECT_NE(std::find(played.begin(), played.end(), 2), played.end());
}

TEST_F(BombTest, TheFlameCriesOutAtEveryBlast) {
  GameObject* go = GameObject::Create("Player");
  go->tag = "Player";
  go->AddComponent<Player>();
  Bomb* tube = MakeTube({0, 0});
  engine.RunFrames(1);
  auto crying = [] {
    int n = 0;
    // Each playing cry adds one, so the test also fails if a blast sets off more than one.
    for (const std::string& name : Player::SfxHit) n += Sounds::Registered(name)->isPlaying();
    return n;
  };
  EXPECT_EQ(crying(), 0);
  ASSERT_TRUE(Blast(tube));
  EXPECT_EQ(crying(), 1);
}

TEST_F(BombTest, TheEffectPlaysAtTheTubeAndGoesBackToThePoolTwoSecondsLater) {
  ParticleSystem* effect = MakeEffect();
  Bomb* tube = MakeTube({4, 3});
  tube->ExplosionPrefab = effect;
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(tube));
  Pool& pool = Pool::Instance();
  ASSERT_EQ(pool.CreatedCount(), 1u);
  GameObject* copy = GameObject::Find("Explosion(Clone)");
  ASSERT_NE(copy, nullptr);
  auto* ps = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(copy->transform().position(), (Vector3{4, 3, 0}));
  // The burst is emitted when the copy is next updated, so the particles are counted a frame after
  // the blast.
  engine.RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 20);
  // About 1.92 s after the blast the copy is still out, although its particles lived for 1 s; 0.2
  // s later, at 2.12 s, it is back. The two checks enclose the two seconds.
  engine.RunFor(1.9);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(pool.PooledCount(*effect), 0u);
  engine.RunFor(0.2);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(pool.PooledCount(*effect), 1u);

  // The next blast, elsewhere, takes the same copy and plays it from the start.
  level->Restart();
  tube->transform().SetPosition({-2, 0});  // the restart put it back at (4, 3)
  engine.RunFrames(1);
  Bomb* other = MakeTube({-6, 1});
  other->ExplosionPrefab = effect;
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(other));
  EXPECT_TRUE(copy->activeSelf());
  // Still one copy made in all, so the second blast reused it.
  EXPECT_EQ(pool.CreatedCount(), 1u);
  EXPECT_EQ(copy->transform().position(), (Vector3{-6, 1, 0}));
  engine.RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(BombTest, AnEffectThatWentBackByItselfIsNotPooledTwice) {
  ParticleSystem* effect = MakeEffect(0.3f, true);
  Bomb* tube = MakeTube({0, 0});
  tube->ExplosionPrefab = effect;
  engine.RunFrames(1);
  ASSERT_TRUE(Blast(tube));
  engine.RunFor(1.0);
  EXPECT_EQ(Pool::Instance().PooledCount(*effect), 1u) << "back once its particles died";
  // This passes the two-second mark at which the tube's own return falls due. A copy pooled twice
  // could be handed to two blasts at once.
  engine.RunFor(1.5);
  EXPECT_EQ(Pool::Instance().PooledCount(*effect), 1u);
}

TEST_F(BombTest, ARestartDuringTheFuseDoesNotCallOffTheBlast) {
  Bomb* tube = MakeTube({0, 0});
  engine.RunFrames(1);
  tube->OnTriggerEnter2D(Flame());
  engine.RunFor(0.1);
  level->Restart();
  EXPECT_TRUE(tube->gameObject()->activeSelf());
  // The flag is cleared though the fuse still burns, so IsIgnited being false does not mean that
  // no blast is pending.
  EXPECT_FALSE(tube->IsIgnited());
  engine.RunFor(0.14);
  EXPECT_EQ(explosions, 1);
  EXPECT_FALSE(tube->gameObject()->activeSelf());
  engine.RunFor(3.0);
  EXPECT_FALSE(tube->gameObject()->activeSelf()) << "hidden until the next restart";
  level->Restart();
  EXPECT_TRUE(tube->gameObject()->activeSelf());
}

TEST_F(BombTest, ARestartPutsTheTubeBackAsItStoodAndReady) {
  Bomb* tube = MakeTube({3, 1}, 30);
  // The tube has to run this frame where it stands before it is moved below, since this is the
  // pose the restart must bring back.
  engine.RunFrames(1);
  // Knocked about before it went off.
  tube->transform().SetPosition({5, 2});
  tube->transform().SetRotation(80);
  ASSERT_TRUE(Blast(tube));
  level->Restart();
  EXPECT_TRUE(tube->gameObject()->activeSelf());
  EXPECT_FALSE(tube->IsIgnited());
  EXPECT_EQ(tube->transform().position(), (Vector3{3, 1, 0}));
  EXPECT_NEAR(tube->transform().rotation(), 30, 1e-4f);
  engine.RunFrames(1);
  EXPECT_TRUE(Blast(tube)) << "ready to go off again";
}

TEST_F(BombTest, ADestroyedTubeStopsListeningAndItsFuseComesToNothing) {
  // The level may have listeners of its own, so the counts are compared with this one rather than
  // with zero.
  std::size_t before = level->OnRestart.ListenerCount();
  Bomb* tube = MakeTube({0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(level->OnRestart.ListenerCount(), before + 1);
  tube->OnTriggerEnter2D(Flame());
  Destroy(tube->gameObject());
  // Longer than the fuse, which in the tests above has run out within 0.24 s, so a blast still
  // pending would have shown.
  engine.RunFor(0.5);
  EXPECT_EQ(level->OnRestart.ListenerCount(), before);
  EXPECT_EQ(explosions, 0);
}

}  // namespace
}  // namespace ember
