// A round built from a scene file the way the game scene builds it: the round controller, a
// camera and the flame with its body, lean visual, light and drag curve; then played.
#include <gtest/gtest.h>

#include <memory>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/data/asset_cache.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/light.h"
#include "platform/scenes/scene_loader.h"
#include "player/player.h"
#include "world/section.h"

namespace ember {
namespace {

// The values differ from the defaults where a default is known, such as 5 instead of 6 for the
// normal speed, so a field the loader skipped would show up. The ref "." means the object itself,
// and "Visual" names its child. The layer mask 256 is 1 << 8, so it selects layer 8.
constexpr const char* kRoundScene = R"({"objects": [
  {"name": "Level", "components": [
    {"type": "Level", "SpeedSectionNormal": 5, "Invincible": true, "NonBlockingAreaLayer": 256}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "position": [1, 0.5], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": true},
    {"type": "CircleCollider2D", "radius": 0.3},
    {"type": "Player", "body": {"ref": "."}, "Flame": {"ref": "Visual"}, "Lift": 12,
     "BoostCooldown": 10,
     "VelocityToDrag": {"keys": [{"time": 0, "value": 0.5}, {"time": 20, "value": 2}]}}],
   "children": [{"name": "Visual", "components": [{"type": "Light", "range": 6}]}]}
]})";

class RoundSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetInputSource(&input);
    GameSession::Instance().SetState(GameState::Uninitialized);
    ParsedDataFile parsed = ParseDataText(kRoundScene, "scenes/Round.json");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests never run on a
    // half-built scene.
    ASSERT_TRUE(parsed.errors.empty());
    DataErrors errors;
    roots = BuildSceneObjects(parsed.doc, parsed.name, engine.CreateScene("Round"),
                              AssetCache::Current(), errors);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(errors.empty()) << errors.Lines().front();
  }
  void TearDown() override { GameSession::Instance().SetState(GameState::Uninitialized); }

  Engine engine;
  ScriptedInput input;
  std::vector<GameObject*> roots;
};

TEST_F(RoundSceneTest, TheSceneSetsTheTuningAndWiresTheFlame) {
  // These are fatal checks because the next lines dereference both instances.
  ASSERT_TRUE(Level::Instance);
  ASSERT_TRUE(Player::Instance);
  Level& level = *Level::Instance;
  Player& flame = *Player::Instance;
  EXPECT_EQ(level.SpeedSectionNormal, 5);
  EXPECT_TRUE(level.Invincible);
  EXPECT_EQ(level.NonBlockingAreaLayer, 256);
  EXPECT_EQ(flame.Lift, 12);
  EXPECT_EQ(flame.BoostCooldown, 10);
  // Halfway between the keys (0, 0.5) and (20, 2), linear interpolation gives 0.5 + 1.5 / 2 =
  // 1.25.
  EXPECT_FLOAT_EQ(flame.VelocityToDrag.Evaluate(10), 1.25f);
  EXPECT_EQ(flame.body.Get(), flame.gameObject()->GetComponent<Rigidbody2D>());
  EXPECT_EQ(flame.Flame->gameObject()->name, "Visual");
  EXPECT_EQ(flame.AwakePosition(), (Vector2{1, 0.5f}));
  // The scene text does not ask for a kinematic body, and no frame has run, so this was set while
  // the objects were being built.
  EXPECT_TRUE(flame.body->isKinematic());
  EXPECT_EQ(level.OnRestart.ListenerCount(), 1u);  // the flame subscribed at its creation
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
}

TEST_F(RoundSceneTest, APressStartsTheRoundAndTheFlameFliesForward) {
  Level& level = *Level::Instance;
  Player& flame = *Player::Instance;
  // Gets past the half-second second stage of the level's first restart before play begins.
  engine.RunFor(1);
  auto section = std::make_unique<Section>();
  section->LightColor = Color(1, 0.5f, 0.2f, 1);
  section->Intensity = 2;
  flame.SetSection(section.get(), 0);
  // The section's intensity must reach the light at once, since no frame runs after SetSection.
  EXPECT_EQ(flame.gameObject()->GetComponentInChildren<Light>()->intensity, 2);

  input.SetKey(KeyCode::Space, true);
  engine.RunFor(2);
  input.SetKey(KeyCode::Space, false);
  engine.RunFor(1);

  EXPECT_EQ(GameSession::Instance().state(), GameState::Playing);
  EXPECT_TRUE(level.Running());
  // Two seconds with the key held and one after its release: the round starts at the press and
  // goes on without it.
  EXPECT_NEAR(level.roundTime(), 3, 0.05f);
  EXPECT_GT(flame.PositionX(), 2);
  // Distance is measured from the flame's starting x of 1, not from zero.
  EXPECT_FLOAT_EQ(level.DistanceTraveled, flame.PositionX() - 1);
  EXPECT_GT(flame.LeanAngle(), 0);

  level.Failed();  // invincible: the round goes on
  EXPECT_TRUE(level.Running());
  // Invincible blocks only Failed; Finish still ends the round, and the flame is switched off with
  // it.
  level.Finish(true);
  EXPECT_EQ(GameSession::Instance().state(), GameState::Result);
  EXPECT_FALSE(flame.gameObject()->activeSelf());

  level.Restart();
  // Long enough to pass the restart's half-second delay, after which the flame is active again at
  // its starting position.
  engine.RunFor(0.6);
  EXPECT_TRUE(flame.gameObject()->activeSelf());
  EXPECT_EQ(flame.Position(), (Vector2{1, 0.5f}));
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
}

}  // namespace
}  // namespace ember
