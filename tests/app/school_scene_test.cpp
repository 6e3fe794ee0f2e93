// The shipped game scene "Generator" and its school, loaded as the game loads them: the round
// is wired together, the rooms keep to the lane band, and the loose crates and chairs the
// flame knocks over stand in their places again after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/scenes/scene_manager.h"
#include "player/player.h"
#include "player/trigger_finish.h"
#include "world/game_camera.h"
#include "world/generator.h"
#include "world/lane_markers.h"

namespace ember {
namespace {

class SchoolScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    SetAssetRoot(EMBER_ASSETS_DIR);
    engine.SetInputSource(&input);
    ASSERT_NE(SceneManager::LoadScene("Generator"), kNoScene);
    ASSERT_TRUE(Level::Instance && Player::Instance && GameCamera::Instance);
    generator = engine.FindObjectOfType<Generator>();
    ASSERT_NE(generator, nullptr);
  }
  void TearDown() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    Debug::SetEchoToStderr(true);
  }
  void Seconds(double s) { engine.RunFor(s, 1.0 / 60); }

  ScriptedInput input;
  Engine engine;
  Generator* generator = nullptr;
};

TEST_F(SchoolScene, TheRoundIsWiredTogether) {
  Player& flame = *Player::Instance;
  EXPECT_TRUE(flame.CompareTag("Player"));
  EXPECT_NE(flame.gameObject()->GetComponent<Collider2D>(), nullptr);
  EXPECT_NE(flame.gameObject()->GetComponentInChildren<Light>(), nullptr);
  EXPECT_TRUE(flame.body->isKinematic());  // it waits for the first press
  EXPECT_GT(flame.VelocityToDrag.length(), 1);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject(), GameCamera::Instance->gameObject());
  EXPECT_NEAR(camera->orthographicSize, 4.5f, 0.01f);
  Collider2D* cameraCollider = camera->gameObject()->GetComponent<Collider2D>();
  ASSERT_NE(cameraCollider, nullptr);
  EXPECT_TRUE(cameraCollider->isTrigger());
  EXPECT_TRUE(camera->gameObject()->GetComponent<Rigidbody2D>()->isKinematic());
  EXPECT_EQ(GameSession::Instance().state(), GameState::WaitingToPlay);
}

// Every room of the school has its own look and pieces; the last section is the way out, where
// the finish line ends the round.
TEST_F(SchoolScene, EverySectionHasItsOwnRoomAndTheLastOneIsTheWayOut) {
  std::set<std::string> names;
  std::set<float> reds;
  ASSERT_GE(generator->Sections.size(), 2u);
  const SectionArrangement& exit = generator->Sections.back();
  for (const SectionArrangement& a : generator->Sections) {
    ASSERT_TRUE(a.Section);
    const Section& s = *a.Section;
    EXPECT_TRUE(s.Background) << s.SectionName;
    if (&a == &exit) continue;
    names.insert(s.SectionName);
    reds.insert(s.LightColor.r * 10 + s.LightColor.b);
    EXPECT_GE(s.Chunks.size(), 3u) << s.SectionName;
    EXPECT_FALSE(s.Branches.empty()) << s.SectionName;
    // Its stairs take the flame up or down a floor.
    bool movesTheLane = false;
    for (const Ref<ChunkDescription>& branch : s.Branches)
      for (auto& lane : branch->lanes)
        movesTheLane = movesTheLane || std::abs(lane->transform().position().y -
                                                branch->transform().position().y) > 0.5f;
    EXPECT_TRUE(movesTheLane) << s.SectionName;
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"Korridoren", "Klassrum", "Matsalen", "Biblioteket", "Kemisalen",
                                   "Gymnastiksalen", "Musiksalen", "Slöjdsalen"}));
  EXPECT_EQ(reds.size(), names.size());  // each room its own light
  EXPECT_GE(generator->SectionStart.size(), 2u);
  for (const Ref<ChunkDescription>& chunk : exit.Section->Chunks)
    EXPECT_FALSE(chunk->gameObject()->GetComponentsInChildren<TriggerFinish>(true).empty())
        << chunk->gameObject()->name;
}

// Every chunk template, its lanes within the band the generator accepts and its lane markers
// where the camera finds them.
TEST_F(SchoolScene, TheChunksKeepToTheLaneBand) {
  std::vector<ChunkDescription*> templates;
  for (auto& c : generator->SectionStart) templates.push_back(c.Get());
  bool someBranchMovesTheLane = false;
  for (const SectionArrangement& a : generator->Sections) {
    for (auto& c : a.Section->Chunks) templates.push_back(c.Get());
    for (auto& c : a.Section->Branches) templates.push_back(c.Get());
  }
  for (ChunkDescription* chunk : templates) {
    ASSERT_NE(chunk, nullptr);
    const std::string& name = chunk->gameObject()->name;
    EXPECT_LE(chunk->left, 0) << name;
    EXPECT_GE(chunk->right, 0) << name;
    EXPECT_GE(chunk->GetWidth(), 10) << name;
    ASSERT_FALSE(chunk->lanes.empty()) << name;
    float chunkY = chunk->transform().position().y;
    for (auto& lane : chunk->lanes) {
      ASSERT_TRUE(lane) << name;
      float h = lane->transform().position().y - chunkY;
      EXPECT_LE(std::abs(h), 5) << name;
      someBranchMovesTheLane = someBranchMovesTheLane || std::abs(h) > 0.5f;
      // A marker that moves the lane stands far enough from the chunk's end that the next
      // chunk is built at the new height.
      if (std::abs(h) > 0.5f) {
        float markerX = lane->transform().position().x - chunk->transform().position().x;
        EXPECT_GE(chunk->right - markerX, Generator::GenerateAhead) << name;
      }
    }
  }
  EXPECT_TRUE(someBranchMovesTheLane);
}

TEST_F(SchoolScene, KnockedCratesStandInPlaceAgainAfterARestart) {
  Level& level = *Level::Instance;
  engine.RunFrames(1, 1.0 / 60);  // the round controller records the bodies before its first frame
  std::vector<RbState> recorded = level.recordedBodies();
  std::vector<RbState> loose;
  for (const RbState& s : recorded)
    if (s.rb && s.rb->gameObject()->transform().parent() &&
        s.rb->gameObject()->transform().parent()->gameObject()->name == "Loose")
      loose.push_back(s);
  ASSERT_GE(loose.size(), 4u) << "the crates and the chair by the entrance are recorded";

  // Pressed once, the flame drops to the floor and is driven into the crates.
  input.SetKey(KeyCode::Space, true);
  Seconds(0.1);
  input.SetKey(KeyCode::Space, false);
  Seconds(8);
  auto moved = [&] {
    int count = 0;
    for (const RbState& s : loose)
      if (s.rb &&
          (!s.rb->gameObject()->activeSelf() || (s.rb->position() - s.pos).magnitude() > 0.05f))
        ++count;
    return count;
  };
  EXPECT_GE(moved(), 1) << "the flame pushed something; it is at " << Player::Instance->Position().x
                        << ", " << Player::Instance->Position().y;

  level.SetRunning(false);
  level.Restart();
  Seconds(0.6);
  EXPECT_EQ(moved(), 0);
  for (const RbState& s : loose) {
    EXPECT_NEAR(s.rb->velocity().magnitude(), 0, 1e-4);
    EXPECT_NEAR(s.rb->rotation(), s.rot, 1e-3);
  }
}

TEST_F(SchoolScene, TheCameraTakesTheStairsWithTheFlame) {
  // Held in the middle of the view the flame flies through two room changes; each room's
  // first chunk is a stairwell, so the lane has moved by the second.
  float startLane = generator->Lane();
  std::set<float> lanes{startLane};
  for (int i = 0; i < 60 * 40; ++i) {
    Vector3 cam = GameCamera::Instance->transform().position();
    input.SetKey(KeyCode::Space, Player::Instance->Position().y <= cam.y);
    engine.RunFrames(1, 1.0 / 60);
    lanes.insert(generator->Lane());
  }
  EXPECT_GE(lanes.size(), 2u);
  for (float lane : lanes) EXPECT_LE(std::abs(lane), 5);
}

}  // namespace
}  // namespace ember
