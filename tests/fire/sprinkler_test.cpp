// Sprinklers: switched on by the flame's first touch, soaking it on every later step inside,
// sweeping a fan of rays whose reach grows over a second and putting out the fire the rays hit
// on flammable surfaces; switched off by a restart.
#include "fire/sprinkler.h"
#include "fire/fire_test_support.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/pool.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/time/time.h"
#include "player/player.h"

namespace ember {
namespace {

using fire_test::kFlammableLayer;
constexpr int kPlainLayer = 3;
const Vector2 kSprinklerAt{0, 6};
const Vector2 kFlameAway{30, 6};

// A round controller, a fire grid that does not spread (so only sprinklers change it), a
// sprinkler at (0, 6) with a 2 x 2 trigger and a spray child, and a kinematic flame waiting
// far to its right.
class SprinklerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    level = GameObject::Create("Level")->AddComponent<Level>();
    grid = fire_test::MakeFireGrid(nullptr, false);

    sprinkler = MakeSprinkler(kSprinklerAt, 0);
    flame = MakeFlame(kFlameAway);
    engine.RunFrames(1);
  }
  void TearDown() override { GameSession::Instance().SetState(GameState::Uninitialized); }

  Sprinkler* MakeSprinkler(Vector2 at, float rotation) {
    GameObject* go = GameObject::Create("Sprinkler");
    go->SetActive(false);
    go->transform().SetPosition(at);
    go->transform().SetRotation(rotation);
    auto* area = go->AddComponent<BoxCollider2D>();
    area->SetSize({2, 2});
    area->SetIsTrigger(true);
    GameObject* spray = GameObject::Create("Spray");
    spray->transform().SetParent(&go->transform(), false);
    auto* s = go->AddComponent<Sprinkler>();
    s->SprinklerActivatedObject = spray;
    go->SetActive(true);
    return s;
  }
  Player* MakeFlame(Vector2 at) {
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    go->tag = "Player";
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    auto* p = go->AddComponent<Player>();
    p->body = body;
    go->SetActive(true);
    return p;
  }
  BoxCollider2D* Surface(Vector2 centre, Vector2 size, int layer = kFlammableLayer) {
    return fire_test::MakeSurface(centre, size, layer);
  }
  // The waiting flame is kinematic and falls asleep standing still; in play it flies awake.
  void FlameTo(Vector2 at) {
    flame->body->SetPosition(at);
    flame->body->WakeUp();
  }
  // Moves the flame into the sprinkler's trigger and runs the step that tells it the flame has
  // entered; the stays begin with the next step.
  void FlameEnters() {
    FlameTo(kSprinklerAt);
    engine.RunFrames(1);
  }
  bool SprayShown() const { return sprinkler->SprinklerActivatedObject->activeSelf(); }
  std::vector<int> BurningColumns() const {
    std::vector<int> columns;
    for (const auto& entry : grid->Grid())
      if (!entry.value.wet) columns.push_back(entry.value.tile.x);
    return columns;
  }

  Engine engine;
  Level* level = nullptr;
  FireSystem* grid = nullptr;
  Sprinkler* sprinkler = nullptr;
  Player* flame = nullptr;
};

TEST_F(SprinklerTest, ItStartsOffWithTheSprayHidden) {
  EXPECT_FALSE(sprinkler->Activated());
  EXPECT_FALSE(SprayShown());
}

TEST_F(SprinklerTest, TheFirstTouchSwitchesItOnAndEveryLaterStepSoaksTheFlame) {
  FlameEnters();
  engine.RunFrames(1);
  ASSERT_TRUE(sprinkler->Activated());
  EXPECT_FLOAT_EQ(sprinkler->ActivatedTime(), Time::time());
  EXPECT_TRUE(SprayShown());
  EXPECT_EQ(flame->LastHitBySprinkler(), -100);  // not soaked in the step that switched it on

  for (int step = 0; step < 5; ++step) {
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(flame->LastHitBySprinkler(), Time::time()) << step;
  }
  // Out of the spray the flame is left alone; the sprinkler stays on.
  FlameTo(kFlameAway);
  engine.RunFrames(1);
  const float lastHit = flame->LastHitBySprinkler();
  engine.RunFrames(5);
  EXPECT_EQ(flame->LastHitBySprinkler(), lastHit);
  EXPECT_TRUE(sprinkler->Activated());
}

TEST_F(SprinklerTest, OnlyAColliderOfTheFlameOnABodyCounts) {
  auto make = [](const char* tag, bool withBody, bool withPlayer) {
    GameObject* go = GameObject::Create("Other");
    go->SetActive(false);
    go->tag = tag;
    go->transform().SetPosition({50, 50});
    Rigidbody2D* body = withBody ? go->AddComponent<Rigidbody2D>() : nullptr;
    auto* collider = go->AddComponent<CircleCollider2D>();
    if (withPlayer) go->AddComponent<Player>()->body = body;
    go->SetActive(true);
    return collider;
  };
  struct Case {
    const char* name;
    Collider2D* other;
  };
  for (Case c :
       {Case{"no body", make("Player", false, true)}, Case{"no flame", make("Player", true, false)},
        Case{"not tagged", make("Untagged", true, true)}}) {
    sprinkler->OnTriggerStay2D(*c.other);
    sprinkler->OnTriggerStay2D(*c.other);
    EXPECT_FALSE(sprinkler->Activated()) << c.name;
    if (auto* other = c.other->gameObject()->GetComponent<Player>()) {
      EXPECT_EQ(other->LastHitBySprinkler(), -100) << c.name;
    }
  }
  Collider2D* real = make("Player", true, true);
  sprinkler->OnTriggerStay2D(*real);
  EXPECT_TRUE(sprinkler->Activated());
}

TEST_F(SprinklerTest, TheReachGrowsFromNothingToTenUnitsOverTheFirstSecond) {
  FlameEnters();
  engine.RunFrames(1);
  const float on = sprinkler->ActivatedTime();
  struct Case {
    float after;
    float reach;
  };
  for (Case c :
       {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{0.5f, 5}, Case{1, 10}, Case{3, 10}}) {
    EXPECT_NEAR(sprinkler->ReachAt(on + c.after), c.reach, 1e-4f) << c.after;
  }
}

TEST_F(SprinklerTest, FireRightBelowGoesOutOnceTheSprayReachesIt) {
  Surface({0, 2.5f}, {0.8f, 1});  // top 3 units below the sprinkler
  ASSERT_TRUE(grid->SpawnFire(Vector3(0, 3)));
  FlameEnters();
  engine.RunFrames(1);  // on, with no reach yet
  EXPECT_EQ(grid->GetFireCount(), 1);
  engine.RunFor(0.26);
  EXPECT_EQ(grid->GetFireCount(), 1);
  engine.RunFor(0.06);
  EXPECT_EQ(grid->GetFireCount(), 0);
}

TEST_F(SprinklerTest, RaysPutOutOnlyWhatTheyHitOnFlammableLayers) {
  Surface({0, -0.5f}, {20.8f, 1});  // a flammable floor 6 below, columns -10..10
  for (int x = -10; x <= 10; ++x) ASSERT_TRUE(grid->SpawnFire(TileCoord{x, 64}));
  // A shelf that is not flammable hangs in the right half of the fan: the rays go through it.
  Surface({1, 3.75f}, {2, 0.5f}, kPlainLayer);
  FlameEnters();
  engine.RunFor(1.2);
  // Twenty rays from -1 to 0.9 across hit the floor from x = -6 to 5.4; each puts out its
  // tile and the one to its left.
  EXPECT_EQ(BurningColumns(), (std::vector<int>{-10, -9, -8, 6, 7, 8, 9, 10}));
}

TEST_F(SprinklerTest, TheFanTurnsWithTheSprinkler) {
  // A flammable wall to the right, from just below the sprinkler's height upwards: a fan
  // pointing down never reaches it.
  Surface({3.4f, 2.25f}, {0.8f, 5.5f});
  struct Case {
    float rotation;
    std::vector<int> burning;
  };
  for (Case c : {Case{0, {3, 4}}, Case{90, {4}}}) {
    grid->Clear();
    ASSERT_TRUE(grid->SpawnFire(TileCoord{3, 64}));
    ASSERT_TRUE(grid->SpawnFire(TileCoord{4, 64}));
    Sprinkler* turned = MakeSprinkler({0, 0}, c.rotation);
    engine.RunFrames(1);
    turned->OnTriggerStay2D(*flame->gameObject()->GetComponent<Collider2D>());
    engine.RunFor(1.2);
    EXPECT_EQ(BurningColumns(), c.burning) << c.rotation;
    Destroy(turned->gameObject());
  }
}

TEST_F(SprinklerTest, ARestartSwitchesItOff) {
  FlameEnters();
  engine.RunFrames(1);
  ASSERT_TRUE(sprinkler->Activated());
  FlameTo(kFlameAway);
  level->Restart();
  EXPECT_FALSE(sprinkler->Activated());
  EXPECT_FALSE(SprayShown());

  engine.RunFor(1);
  FlameEnters();
  engine.RunFrames(1);
  EXPECT_TRUE(sprinkler->Activated());
  EXPECT_FLOAT_EQ(sprinkler->ActivatedTime(), Time::time());
}

TEST_F(SprinklerTest, DestroyingItUnsubscribesFromTheRestart) {
  const std::size_t listeners = level->OnRestart.ListenerCount();
  Destroy(sprinkler->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(level->OnRestart.ListenerCount(), listeners - 1);
  level->Restart();  // nothing is called on the destroyed sprinkler
}

// ---- steam ----------------------------------------------------------------------------------

// A looping steam template handed to the sprinkler; the spray child stands 2 below the head.
class SprinklerSteamTest : public SprinklerTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    GameObject* templ = GameObject::CreateTemplate("Steam");
    steamTemplate = templ->AddComponent<ParticleSystem>();
    steamTemplate->loop = true;
    steamTemplate->rateOverTime = 20;
    sprinkler->SteamPrefab = steamTemplate;
    sprinkler->SprinklerActivatedObject->transform().SetLocalPosition({0, -2, 0});
  }
  std::size_t Pooled() const { return Pool::Instance().PooledCount(*steamTemplate); }

  ParticleSystem* steamTemplate = nullptr;
};

TEST_F(SprinklerSteamTest, SteamRisesAtTheSprayOnlyWhileItSprays) {
  engine.RunFrames(5);
  EXPECT_EQ(sprinkler->Steam(), nullptr);

  FlameEnters();
  engine.RunFrames(10);
  ParticleSystem* steam = sprinkler->Steam();
  ASSERT_NE(steam, nullptr);
  EXPECT_TRUE(steam->gameObject()->activeInHierarchy());
  EXPECT_TRUE(steam->isEmitting());
  EXPECT_GT(steam->particleCount(), 0);
  EXPECT_EQ(steam->transform().position(), Vector3(kSprinklerAt.x, kSprinklerAt.y - 2, 0));

  FlameTo(kFlameAway);
  level->Restart();
  EXPECT_EQ(sprinkler->Steam(), nullptr);
  EXPECT_FALSE(steam->gameObject()->activeSelf());
  EXPECT_EQ(Pooled(), 1u);
  engine.RunFrames(5);
  EXPECT_EQ(sprinkler->Steam(), nullptr) << "off until the flame touches it again";
}

TEST_F(SprinklerSteamTest, TheSameCopyComesBackFromThePoolAndStartsAfresh) {
  FlameEnters();
  engine.RunFor(1);
  ParticleSystem* first = sprinkler->Steam();
  ASSERT_NE(first, nullptr);
  const std::size_t made = Pool::Instance().CreatedCount();
  FlameTo(kFlameAway);
  level->Restart();
  engine.RunFor(1);

  FlameEnters();
  engine.RunFrames(1);
  EXPECT_EQ(sprinkler->Steam(), first);
  EXPECT_EQ(Pool::Instance().CreatedCount(), made);
  EXPECT_EQ(Pooled(), 0u);
  EXPECT_LE(first->time(), 0.05f) << "a new cycle, not the old one's end";
}

TEST_F(SprinklerSteamTest, ASprinklerRemovedWithItsChunkHandsItsSteamBack) {
  FlameEnters();
  engine.RunFrames(2);
  ParticleSystem* steam = sprinkler->Steam();
  ASSERT_NE(steam, nullptr);
  Destroy(sprinkler->gameObject());
  engine.RunFrames(1);
  EXPECT_FALSE(steam->gameObject()->activeSelf());
  EXPECT_EQ(Pooled(), 1u);
}

}  // namespace
}  // namespace ember
