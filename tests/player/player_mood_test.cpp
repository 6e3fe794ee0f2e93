// The flame's mood, faces and voice: knocks against the level counted towards anger, anger
// timing out or soaked away, the catch-fire and spark sounds, the hit faces and their
// half-second phase, and laughs that never repeat.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fire/fire_system.h"
#include "flame_fixture.h"
#include "platform/physics/collision2d.h"
#include "platform/time/time.h"
#include "world/section.h"

namespace ember {
namespace {

using player_test::FlameFixture;

constexpr int kFlammable = 8;
// The wall's left face, which the flame flies into from the left.
constexpr float kWallFace = 6;
// The top of a flammable floor well below the flame, for contacts made by hand.
constexpr float kFloorTop = -10;

// The flame in front of a flammable wall, above a flammable floor, with a fire grid.
class PlayerMoodTest : public FlameFixture {
 protected:
  void SetUp() override {
    FlameFixture::SetUp();
    // The fire wall woken by the first fire would catch the flame, which stays near the start.
    level->Invincible = true;
    GameObject* grid = GameObject::Create("FireSystem");
    fire = grid->AddComponent<FireSystem>();
    fire->layerMask = 1 << kFlammable;
    MakeSolid("Wall", {kWallFace + 1, 0}, {2, 20});
    MakeSolid("Floor", {0, kFloorTop - 1}, {100, 2});
    MakeFlame();
    Settle();
  }

  void MakeSolid(const char* name, Vector2 centre, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->layer = kFlammable;
    go->transform().SetPosition(centre);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
  }

  // Flies the flame from `gap` in front of the wall into it at `speed`, lets it rest there two
  // steps, then takes it back out of contact. What the knock played is still heard afterwards.
  void FlyIntoTheWall(float speed, float gap = 1) {
    body->SetPosition({kWallFace - 0.5f - gap, 0});
    body->SetVelocity({speed, 0});
    for (int i = 0; i < 200 && body->position().x < kWallFace - 0.52f; ++i) engine.RunFrames(1);
    ASSERT_GT(body->position().x, kWallFace - 0.52f) << "did not reach the wall";
    engine.RunFrames(2);
    body->SetPosition({2, 0});
    body->SetVelocity({0, 0});
    engine.RunFrames(1);
  }

  // A contact made by hand: one point on the floor (or anywhere), as the physics would send it.
  void Touch(Vector2 point, float impulse = 0.5f, Vector2 normal = {0, 1}) {
    Collision2D collision;
    collision.contacts.push_back(ContactPoint2D{point, normal, impulse, 0, 0});
    flame->OnCollisionStay2D(collision);
  }

  // A knock more than half a second after the previous contact.
  void SeparateKnock(Vector2 point = {0, kFloorTop}, float impulse = 0.5f) {
    engine.RunFor(0.6);
    Touch(point, impulse);
  }

  void MakeAngry() {
    for (int i = 0; i < flame->GetsAngryAfterHits; ++i) SeparateKnock();
    ASSERT_TRUE(flame->IsAngry());
  }

  // Which of `list` starts playing in the next frame, after the previous sounds have ended.
  std::vector<std::string> HeardNext(const std::vector<std::string>& list) {
    engine.RunFrames(1);
    return Playing(list);
  }

  // The fire grid has a burning tile where `point` lies (fire spreads on from there by itself).
  bool Burns(Vector2 point) const {
    return fire->Grid().contains(FireSystem::Key(fire->TileAt(point)));
  }

  FireSystem* fire = nullptr;
};

// ---- knocks and anger --------------------------------------------------------------------

TEST_F(PlayerMoodTest, FourSeparateKnocksIntoTheWallMakeTheFlameAngryAtTheFourth) {
  StartPlaying();
  for (int knock = 1; knock <= 3; ++knock) {
    engine.RunFor(0.6);
    FlyIntoTheWall(1);
    EXPECT_EQ(flame->AngryHits, knock);
    EXPECT_FALSE(flame->IsAngry());
  }
  engine.RunFor(0.6);
  FlyIntoTheWall(1);
  EXPECT_TRUE(flame->IsAngry());
  EXPECT_EQ(flame->AngryHits, 0);
  EXPECT_NEAR(flame->GotAngryAt(), Time::time(), 0.15f);
}

TEST_F(PlayerMoodTest, KnocksCloserThanHalfASecondCountOnce) {
  StartPlaying();
  engine.RunFor(0.6);
  FlyIntoTheWall(1);
  for (int bounce = 0; bounce < 4; ++bounce) {
    engine.RunFor(0.2);
    FlyIntoTheWall(1.5f, 0.2f);
  }
  EXPECT_EQ(flame->AngryHits, 1);
  // Sliding along the floor for two seconds is one knock too.
  engine.RunFor(0.6);
  for (int step = 0; step < 100; ++step) {
    Touch({step * 0.1f, kFloorTop});
    engine.RunFrames(1);
  }
  EXPECT_EQ(flame->AngryHits, 2);
}

TEST_F(PlayerMoodTest, KnocksAreNotCountedWhileAngry) {
  MakeAngry();
  SeparateKnock();
  SeparateKnock();
  EXPECT_EQ(flame->AngryHits, 0);
  EXPECT_TRUE(flame->IsAngry());
}

TEST_F(PlayerMoodTest, AngerEndsAfterAngryDurationWhileWaitingOrPlaying) {
  flame->AngryDuration = 2;
  MakeAngry();
  float angryAt = flame->GotAngryAt();
  while (Time::time() - angryAt < 1.95f) engine.RunFrames(1);
  EXPECT_TRUE(flame->IsAngry());
  engine.RunFor(0.1);
  EXPECT_FALSE(flame->IsAngry());
  EXPECT_EQ(flame->GotAngryAt(), 0);
  EXPECT_EQ(FaceName(), "Faces" + std::to_string(flame->FaceIndex() % 3));
}

TEST_F(PlayerMoodTest, ASprinklerOrARestartCalmsTheFlameAndTheCountStartsAgain) {
  struct Case {
    const char* name;
    void (*calm)(Player&, Level&);
  };
  for (Case c : {Case{"sprinkler", [](Player&p, Level&) { p.HitBySprinkler(); }},
                 Case{"restart", [](Player&, Level&l) { l.Restart(); }}}) {
    MakeAngry();
    SeparateKnock();
    c.calm(*flame, *level);
    EXPECT_FALSE(flame->IsAngry()) << c.name;
    EXPECT_EQ(flame->AngryHits, 0) << c.name;
    EXPECT_EQ(FaceName(), "Faces" + std::to_string(flame->FaceIndex() % 3)) << c.name;
    for (int i = 1; i < flame->GetsAngryAfterHits; ++i) SeparateKnock();
    EXPECT_FALSE(flame->IsAngry()) << c.name;
    SeparateKnock();
    EXPECT_TRUE(flame->IsAngry()) << c.name;
    flame->HitBySprinkler();
  }
}

// Every physics step in the spray renews the wet bonus; it runs out TimeToUseSprinklerSpeed
// after the last one.
TEST_F(PlayerMoodTest, StandingInASpraySoaksUntilThreeSecondsAfterTheLastStep) {
  Section section;
  flame->SetSection(&section, 0);
  const float base = level->GetSpeed(SpeedZone::Normal);
  MakeAngry();
  for (int step = 0; step < 50; ++step) {
    flame->HitBySprinkler();
    engine.RunFrames(1);
    EXPECT_FALSE(flame->IsAngry());
  }
  const float lastSpray = flame->LastHitBySprinkler();
  EXPECT_FLOAT_EQ(flame->CurrentSpeed(), base + level->SpeedModifierWet);
  while (Time::time() < lastSpray + 2.9f) engine.RunFrames(1);
  EXPECT_FLOAT_EQ(flame->CurrentSpeed(), base + level->SpeedModifierWet);
  engine.RunFor(0.2);
  EXPECT_FLOAT_EQ(flame->CurrentSpeed(), base);
}

// ---- catch-fire and spark sounds ---------------------------------------------------------

TEST_F(PlayerMoodTest, AKnockThatStartsAFireCracklesInsteadOfSparking) {
  SeparateKnock({0, kFloorTop});
  EXPECT_TRUE(Burns({0, kFloorTop}));
  EXPECT_EQ(HeardNext(Player::SfxCatchFire).size(), 1u);
  EXPECT_TRUE(Playing(Player::SfxCollidSparkObject).empty());

  // The same knock sets a tile far away alight 0.2 s later: no sound at all.
  engine.RunFor(0.2);
  ASSERT_TRUE(Playing(Player::SfxCatchFire).empty());
  ASSERT_FALSE(Burns({30, kFloorTop}));
  Touch({30, kFloorTop});
  EXPECT_TRUE(Burns({30, kFloorTop}));
  EXPECT_TRUE(HeardNext(Player::SfxCatchFire).empty());
  EXPECT_TRUE(Playing(Player::SfxCollidSparkObject).empty());

  // More than 0.3 s after the last crackle a new fire crackles again, still the same knock.
  engine.RunFor(0.15);
  Touch({-30, kFloorTop});
  EXPECT_EQ(HeardNext(Player::SfxCatchFire).size(), 1u);
  EXPECT_TRUE(Playing(Player::SfxCollidSparkObject).empty());
}

TEST_F(PlayerMoodTest, ANewKnockThatStartsNoFireSparks) {
  struct Case {
    const char* name;
    Vector2 point;
  };
  SeparateKnock({0, kFloorTop});  // that tile burns from now on
  for (Case c : {Case{"burning tile", {0, kFloorTop}}, Case{"nothing flammable", {70, 5}}}) {
    engine.RunFor(0.6);
    ASSERT_TRUE(Playing(Player::SfxCollidSparkObject).empty());
    Touch(c.point);
    EXPECT_EQ(HeardNext(Player::SfxCollidSparkObject).size(), 1u) << c.name;
    EXPECT_TRUE(Playing(Player::SfxCatchFire).empty()) << c.name;
  }
}

TEST_F(PlayerMoodTest, FlyingIntoTheWallSetsItAlightOnce) {
  StartPlaying();
  engine.RunFor(0.6);
  ASSERT_FALSE(Burns({kWallFace, 0}));
  FlyIntoTheWall(1);
  EXPECT_TRUE(Burns({kWallFace, 0}));
  EXPECT_EQ(Playing(Player::SfxCatchFire).size(), 1u);
  engine.RunFor(0.6);
  FlyIntoTheWall(1);
  EXPECT_EQ(Playing(Player::SfxCollidSparkObject).size(), 1u);
  EXPECT_TRUE(Playing(Player::SfxCatchFire).empty());
}

// ---- faces -------------------------------------------------------------------------------

TEST_F(PlayerMoodTest, AHardKnockHeadOnShowsTheLastHitFaceAndCriesOut) {
  StartPlaying();
  engine.RunFor(0.6);
  FlyIntoTheWall(5);  // an impulse of about 5
  EXPECT_EQ(FaceName(), "HitFaces2");
  EXPECT_TRUE(flame->InHitFacePhase());
  EXPECT_EQ(Playing(Player::SfxHit).size(), 1u);
  EXPECT_GE(flame->FaceIndex(), 0);
  EXPECT_LT(flame->FaceIndex(), 9999);

  // Every hard knock draws the face number anew, and the mood face that returns after the
  // hit-face phase shows it: over many knocks every calm face turns up. A soft knock keeps it.
  flame->GetsAngryAfterHits = 1000;
  std::set<int> numbers;
  std::set<std::string> moodFaces;
  for (int knock = 0; knock < 30; ++knock) {
    engine.RunFor(0.6);
    Touch({0, kFloorTop}, 3, {-1, 0});
    ASSERT_EQ(FaceName(), "HitFaces2") << knock;
    const int number = flame->FaceIndex();
    ASSERT_GE(number, 0);
    ASSERT_LT(number, 9999);
    numbers.insert(number);
    engine.RunFor(0.6);
    Touch({0, kFloorTop}, 0.5f, {-1, 0});
    EXPECT_EQ(flame->FaceIndex(), number) << knock;
    ASSERT_EQ(FaceName(), "Faces" + std::to_string(number % 3)) << knock;
    moodFaces.insert(FaceName());
  }
  EXPECT_GE(numbers.size(), 25u);
  EXPECT_EQ(moodFaces, (std::set<std::string>{"Faces0", "Faces1", "Faces2"}));
}

TEST_F(PlayerMoodTest, ASoftKnockKeepsTheMoodFace) {
  StartPlaying();
  std::string before = FaceName();
  engine.RunFor(0.6);
  FlyIntoTheWall(1);  // an impulse of about 1
  EXPECT_EQ(FaceName(), before);
  EXPECT_FALSE(flame->InHitFacePhase());
  EXPECT_TRUE(Playing(Player::SfxHit).empty());
}

// The contact normal points at the flame: more than 0.8 of it to the left is a knock from in
// front, which always shows a set's last face; any other shows one of the others.
TEST_F(PlayerMoodTest, AHardKnockShowsTheLastFaceOnlyHeadOn) {
  struct Case {
    Vector2 normal;
    bool angry;
    std::set<std::string> faces;
  };
  flame->AngryDuration = 1000;
  const std::set<std::string> calmOthers{"HitFaces0", "HitFaces1"};
  const std::set<std::string> angryOthers{"AngryFaces0", "AngryFaces1", "AngryFaces2"};
  for (const Case& c :
       {Case{{-1, 0}, false, {"HitFaces2"}}, Case{{-0.9f, 0.43589f}, false, {"HitFaces2"}},
        Case{{-0.8f, 0.6f}, false, calmOthers}, Case{{0, 1}, false, calmOthers},
        Case{{1, 0}, false, calmOthers}, Case{{-1, 0}, true, {"AngryFaces3"}},
        Case{{0, -1}, true, angryOthers}}) {
    // Calm stays calm however many knocks it takes.
    flame->HitBySprinkler();
    flame->GetsAngryAfterHits = c.angry ? 4 : 1000;
    if (c.angry) MakeAngry();
    std::set<std::string> shown;
    for (int i = 0; i < 30; ++i) {
      engine.RunFor(0.6);
      Touch({0, kFloorTop}, 3, c.normal);
      shown.insert(FaceName());
    }
    EXPECT_EQ(shown, c.faces) << c.normal.x << ", " << c.normal.y << (c.angry ? " angry" : "");
  }
}

TEST_F(PlayerMoodTest, AOneFaceSetShowsThatFaceForEveryKnock) {
  flame->HitFaces.resize(1);
  for (Vector2 normal : {Vector2{-1, 0}, Vector2{0, 1}}) {
    engine.RunFor(0.6);
    Touch({0, kFloorTop}, 3, normal);
    EXPECT_EQ(FaceName(), "HitFaces0");
  }
}

// For half a second the hit face stays whatever the user does; at the first physics step after
// it the face of the mood and of the held or not-held sets returns, with the knock's number.
TEST_F(PlayerMoodTest, TheHitFaceStaysHalfASecondThenTheMoodFaceReturns) {
  struct Case {
    bool angry;
    bool held;
    std::string set;
    int length;
  };
  for (const Case& c : {Case{false, true, "Faces", 3}, Case{false, false, "FacesAlt", 2},
                        Case{true, true, "AngryFaces", 4}, Case{true, false, "AngryFacesAlt", 3}}) {
    level->Restart();
    Settle();
    StartPlaying();
    if (c.angry) MakeAngry();
    engine.RunFor(0.6);
    Touch({0, kFloorTop}, 3, {-1, 0});
    const std::string hitFace = FaceName();
    const float knockedAt = Time::time();
    int steps = 1;
    for (;; ++steps) {
      // Pressing and releasing every step, then settling on `held` just before the end.
      bool toggling = Time::time() - knockedAt < 0.4f;
      input.SetKey(KeyCode::Space, toggling ? steps % 2 == 0 : c.held);
      engine.RunFrames(1);
      if (!flame->InHitFacePhase()) break;
      ASSERT_EQ(FaceName(), hitFace) << c.set << " at step " << steps;
    }
    EXPECT_NEAR(steps, 25, 1) << c.set;
    EXPECT_EQ(flame->IsAlternative(), !c.held) << c.set;
    EXPECT_EQ(FaceName(), c.set + std::to_string(flame->FaceIndex() % c.length));
    flame->HitBySprinkler();
  }
}

TEST_F(PlayerMoodTest, CalmingDownDuringAHitFacePhaseKeepsTheHitFace) {
  StartPlaying();
  MakeAngry();
  engine.RunFor(0.6);
  Touch({0, kFloorTop}, 3, {-1, 0});
  ASSERT_EQ(FaceName(), "AngryFaces3");
  flame->HitBySprinkler();
  EXPECT_FALSE(flame->IsAngry());
  EXPECT_EQ(FaceName(), "AngryFaces3");
  engine.RunFor(0.52);
  EXPECT_EQ(FaceName(), "Faces" + std::to_string(flame->FaceIndex() % 3));
}

TEST_F(PlayerMoodTest, TheFaceFollowsHoldingAndMood) {
  StartPlaying();
  EXPECT_EQ(FaceName(), "Faces" + std::to_string(flame->FaceIndex() % 3));
  input.SetKey(KeyCode::Space, false);
  engine.RunFrames(1);
  EXPECT_EQ(FaceName(), "FacesAlt" + std::to_string(flame->FaceIndex() % 2));
  MakeAngry();
  EXPECT_EQ(FaceName(), "AngryFacesAlt" + std::to_string(flame->FaceIndex() % 3));
  input.SetKey(KeyCode::Space, true);
  engine.RunFrames(1);
  EXPECT_EQ(FaceName(), "AngryFaces" + std::to_string(flame->FaceIndex() % 4));
}

TEST_F(PlayerMoodTest, AFlameWithoutFacesStillCountsKnocksAndCriesOut) {
  flame->HitFaces.clear();
  flame->Faces.clear();
  flame->AngryFaces.clear();
  flame->Face = nullptr;
  StartPlaying();
  engine.RunFor(0.6);
  Touch({0, kFloorTop}, 3, {0, 1});
  EXPECT_EQ(HeardNext(Player::SfxHit).size(), 1u);
  EXPECT_EQ(flame->AngryHits, 1);
  engine.RunFor(1);
  EXPECT_EQ(flame->AngryHits, 1);
}

// ---- voice -------------------------------------------------------------------------------

TEST_F(PlayerMoodTest, TwoLaughsInARowNeverUseTheSameSound) {
  std::set<std::string> used;
  std::string previous;
  for (int i = 0; i < 40; ++i) {
    flame->PlayLaugh();
    std::vector<std::string> heard = HeardNext(Player::SfxLaugh);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard.front(), previous);
    previous = heard.front();
    used.insert(previous);
    engine.RunFor(0.2);
  }
  EXPECT_EQ(used.size(), Player::SfxLaugh.size());
}

}  // namespace
}  // namespace ember
