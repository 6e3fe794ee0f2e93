// The chunk generator: section lookup, branches that fit the lane band, the strip built and
// removed around the camera, section backgrounds from the pool with their parallax limits, the
// flame told of new sections, lanes announced by the camera, restarts and the two guards.
#include "world/generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/pool.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "player/pickup.h"
#include "player/player.h"
#include "world/game_camera.h"
#include "world/parallax.h"

namespace ember {
namespace {

using Names = std::vector<std::string>;

class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(7);
    engine.SetInputSource(&input);
    GameSession::Instance().SetState(GameState::Uninitialized);
  }
  void TearDown() override { GameSession::Instance().SetState(GameState::Uninitialized); }

  // A chunk template with lane markers at these heights (relative to the template).
  ChunkDescription* MakeChunk(const std::string& name, float left, float right,
                              const std::vector<float>& markerHeights = {}, float y = 0) {
    GameObject* go = GameObject::CreateTemplate(name);
    go->transform().SetPosition({0, y});
    auto* chunk = go->AddComponent<ChunkDescription>();
    chunk->left = left;
    chunk->right = right;
    for (float h : markerHeights) {
      GameObject* marker = GameObject::CreateTemplate("Lane");
      marker->transform().SetParent(&go->transform(), false);
      marker->transform().SetLocalPosition({0, h});
      chunk->lanes.push_back(marker->AddComponent<LaneCameraStart>());
    }
    return chunk;
  }

  // A background template standing at (x, 1, 5) with one parallax layer under it.
  GameObject* MakeBackground(const std::string& name) {
    GameObject* go = GameObject::CreateTemplate(name);
    go->transform().SetPosition({3, 1, 5});
    GameObject* layer = GameObject::CreateTemplate("Layer");
    layer->transform().SetParent(&go->transform(), false);
    layer->AddComponent<Parallax>();
    return go;
  }

  // A section of 10-unit rooms named after it ("A" builds "A-room") with its own background.
  Section* MakeSection(const std::string& name, std::vector<ChunkDescription*> branches = {}) {
    auto section = std::make_unique<Section>();
    section->name = name;
    section->Background = MakeBackground(name + "-background");
    section->Chunks.push_back(MakeChunk(name + "-room", -5, 5));
    for (ChunkDescription* b : branches) section->Branches.push_back(b);
    sections.push_back(std::move(section));
    return sections.back().get();
  }

  Generator* MakeGenerator(const std::vector<std::pair<float, Section*>>& arrangement,
                           ChunkDescription* start = nullptr) {
    auto* generator = GameObject::Create("Generator")->AddComponent<Generator>();
    generator->SectionStart.push_back(start ? start : MakeChunk("Start", -2, 4));
    for (auto [at, section] : arrangement) generator->Sections.push_back({at, section});
    return generator;
  }

  Level* MakeLevel() { return GameObject::Create("Level")->AddComponent<Level>(); }

  // The scene camera: the main camera with the camera controller on it (no flame to follow).
  GameCamera* MakeCamera(float x) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({x, 0});
    go->AddComponent<Camera>();
    return go->AddComponent<GameCamera>();
  }

  Player* MakeFlame() {
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    auto* flame = go->AddComponent<Player>();
    go->SetActive(true);
    return flame;
  }

  static Names ChunkNames(const Generator& g) {
    Names out;
    for (const auto& c : g.CurrentChunks()) out.push_back(c->gameObject()->name);
    return out;
  }
  static std::vector<float> ChunkLefts(const Generator& g) {
    std::vector<float> out;
    for (const auto& c : g.CurrentChunks()) out.push_back(c->GetLeftPosition());
    return out;
  }

  Engine engine;
  ScriptedInput input;
  std::vector<std::unique_ptr<Section>> sections;
};

// ---- section lookup -----------------------------------------------------------------------

TEST_F(GeneratorTest, SectionLookupAfterSortingByStart) {
  Section* a = MakeSection("A");
  Section* b = MakeSection("B");
  Section* c = MakeSection("C");
  // Listed out of order in the scene; sorted before the first frame.
  Generator* g = MakeGenerator({{50, c}, {0, a}, {20, b}});
  engine.RunFrames(1);
  ASSERT_EQ(g->Sections[0].Section.Get(), a);
  ASSERT_EQ(g->Sections[2].Section.Get(), c);

  struct Case {
    float left;
    int index;
  };
  for (Case k : {Case{-5, 0}, Case{0, 0}, Case{19.99f, 0}, Case{20, 1}, Case{49.99f, 1},
                 Case{50, 2}, Case{1000, 2}})
    EXPECT_EQ(g->GetSectionIndex(k.left), k.index) << "left " << k.left;
}

TEST_F(GeneratorTest, SectionLookupWithOneSectionAndBeforeTheFirstStart) {
  Generator* g = MakeGenerator({{10, MakeSection("A")}});
  EXPECT_EQ(g->GetSectionIndex(-100), 0);
  EXPECT_EQ(g->GetSectionIndex(10), 0);
  EXPECT_EQ(g->GetSectionIndex(500), 0);
  g->Sections.push_back({30, MakeSection("B")});
  EXPECT_EQ(g->GetSectionIndex(5), 0);  // before the first start: the first section
  EXPECT_EQ(g->GetSectionIndex(30), 1);
}

// ---- branches -----------------------------------------------------------------------------

TEST_F(GeneratorTest, BranchesFitWithinTheLaneBandBoundsIncluded) {
  // With the fire grid's default tile size the band is 8 - 3 = 5 either side of 0.
  const float hair = std::nextafter(5.f, 6.f);
  const float hairBelow = std::nextafter(-5.f, -6.f);
  Section* s = MakeSection(
      "A", {MakeChunk("AtTop", -5, 5, {5}), MakeChunk("BeyondTop", -5, 5, {hair}),
            MakeChunk("AtBottom", -5, 5, {-5}), MakeChunk("BeyondBottom", -5, 5, {hairBelow}),
            MakeChunk("NoMarkers", -5, 5), MakeChunk("OneOfTwoOut", -5, 5, {0, 6}),
            // Marker heights count from the template's own height.
            MakeChunk("RaisedTemplate", -5, 5, {4}, 3)});
  Generator* g = MakeGenerator({{0, s}});

  auto names = [](const std::vector<ChunkDescription*>& list) {
    Names out;
    for (auto* c : list) out.push_back(c->gameObject()->name);
    return out;
  };
  EXPECT_EQ(names(g->GetPossibleBranches(0, *s)),
            (Names{"AtTop", "AtBottom", "NoMarkers", "RaisedTemplate"}));
  // From a lane at 1 the marker at 4 above the template's own height stands at exactly 5.
  EXPECT_EQ(names(g->GetPossibleBranches(1, *s)),
            (Names{"AtBottom", "BeyondBottom", "NoMarkers", "RaisedTemplate"}));
  EXPECT_EQ(names(g->GetPossibleBranches(1.001f, *s)),
            (Names{"AtBottom", "BeyondBottom", "NoMarkers"}));
}

TEST_F(GeneratorTest, TheLaneBandFollowsTheFireGridsTileSize) {
  // Tiles of 2 make the grid 32 high: lanes may stand up to 16 - 3 = 13 from 0.
  auto* fire = GameObject::Create("FireSystem")->AddComponent<FireSystem>();
  fire->TileSize = 2;
  Section* s =
      MakeSection("A", {MakeChunk("High", -5, 5, {12}), MakeChunk("TooHigh", -5, 5, {14})});
  Generator* g = MakeGenerator({{0, s}});
  std::vector<ChunkDescription*> fitting = g->GetPossibleBranches(0, *s);
  ASSERT_EQ(fitting.size(), 1u);
  EXPECT_EQ(fitting[0]->gameObject()->name, "High");
}

// ---- the strip ----------------------------------------------------------------------------

TEST_F(GeneratorTest, NotRunningBuildsFromZeroToFifteenWithTheFirstChunkFromSectionStart) {
  Player* flame = MakeFlame();
  Section* a = MakeSection("A");
  Generator* g = MakeGenerator({{-10, a}, {40, MakeSection("B")}});
  engine.RunFrames(1);

  EXPECT_EQ(ChunkNames(*g), (Names{"Start", "A-room"}));
  EXPECT_EQ(ChunkLefts(*g), (std::vector<float>{0, 6}));
  EXPECT_EQ(g->CurrentLeft(), 16);
  const Vector3 first = g->CurrentChunks()[0]->transform().position();
  EXPECT_EQ(first, (Vector3{2, 0, -0.1f}));
  EXPECT_EQ(g->SectionIndex(), 0);
  EXPECT_EQ(flame->CurrentSection(), a);
  EXPECT_EQ(g->Lefts(), std::vector<float>{0});

  engine.RunFrames(5);  // the strip reaches the horizon: nothing more is built
  EXPECT_EQ(g->CurrentChunks().size(), 2u);
}

TEST_F(GeneratorTest, AfterTheRoundChunksBeyondTheHorizonGoAndTheFrontierStays) {
  Level* level = MakeLevel();
  GameCamera* camera = MakeCamera(40);
  Generator* g = MakeGenerator({{0, MakeSection("A")}});
  engine.RunFrames(1);  // not running yet: built around x = 0
  ASSERT_EQ(g->CurrentLeft(), 16);

  level->StartRound();
  engine.RunFrames(1);  // the camera at 40: from 25 to 55
  EXPECT_EQ(ChunkLefts(*g), (std::vector<float>{16, 26, 36, 46}));
  EXPECT_EQ(g->CurrentLeft(), 56);
  std::vector<Ref<ChunkDescription>> built = g->CurrentChunks();

  level->SetRunning(false);
  engine.RunFrames(1);
  EXPECT_TRUE(g->CurrentChunks().empty());
  EXPECT_EQ(g->CurrentLeft(), 56);
  for (const auto& chunk : built) EXPECT_FALSE(chunk);  // destroyed with the frame's end
  (void)camera;
}

TEST_F(GeneratorTest, ChunksFallingBehindTheCameraAreDestroyed) {
  Level* level = MakeLevel();
  GameCamera* camera = MakeCamera(0);
  Generator* g = MakeGenerator({{0, MakeSection("A")}});
  engine.RunFrames(1);
  level->StartRound();
  camera->transform().SetPosition({31.5f, 0});
  engine.RunFrames(1);
  // Right edges 6 and 16 lie behind 16.5; the chunk ending at 26 stays.
  EXPECT_EQ(ChunkLefts(*g), (std::vector<float>{16, 26, 36, 46}));
  camera->transform().SetPosition({30.5f, 0});
  engine.RunFrames(1);  // back by one: the chunk at 46 lies beyond the horizon at 45.5
  EXPECT_EQ(ChunkLefts(*g), (std::vector<float>{16, 26, 36}));
  EXPECT_EQ(g->CurrentLeft(), 56);
}

// ---- sections, backgrounds and the flame ---------------------------------------------------

TEST_F(GeneratorTest, EachBoundarySpawnsOneBackgroundAndTellsTheFlameOnce) {
  Level* level = MakeLevel();
  Player* flame = MakeFlame();
  GameCamera* camera = MakeCamera(0);
  Section* a = MakeSection("A");
  Section* b =
      MakeSection("B", {MakeChunk("B-high", -5, 5, {6}), MakeChunk("B-branch", -5, 5, {5})});
  Section* c = MakeSection("C", {MakeChunk("C-high", -5, 5, {5.5f})});
  Generator* g = MakeGenerator({{0, a}, {20, b}, {40, c}}, MakeChunk("Start", -5, 5));
  engine.RunFrames(1);
  level->StartRound();
  ASSERT_EQ(g->CurrentBackgrounds().size(), 1u);

  camera->transform().SetPosition({10, 0});  // the strip now reaches 25: into B at 20
  engine.RunFrames(1);
  EXPECT_EQ(g->CurrentBackgrounds().size(), 2u);
  EXPECT_EQ(g->Lefts(), (std::vector<float>{0, 20}));
  EXPECT_EQ(flame->CurrentSection(), a);
  EXPECT_EQ(flame->NextSection(), b);
  engine.RunFrames(3);  // nothing crosses a boundary: nothing is spawned again
  EXPECT_EQ(g->CurrentBackgrounds().size(), 2u);

  camera->transform().SetPosition({30, 0});  // into C at 40
  engine.RunFrames(1);
  EXPECT_EQ(g->CurrentBackgrounds().size(), 3u);
  EXPECT_EQ(g->Lefts(), (std::vector<float>{0, 20, 40}));
  EXPECT_EQ(flame->NextSection(), c);
  // B's first chunk is its one fitting branch; C's only branch does not fit, so a room.
  EXPECT_EQ(ChunkNames(*g), (Names{"A-room", "B-branch", "B-room", "C-room"}));

  // The backgrounds came from the pool's warm copies, with their height kept and z at 0.
  EXPECT_EQ(Pool::Instance().CreatedCount(), 3u);
  for (const auto& background : g->CurrentBackgrounds()) {
    EXPECT_TRUE(background->activeSelf());
    EXPECT_EQ(background->transform().position(), (Vector3{3, 1, 0}));
  }
}

TEST_F(GeneratorTest, FourthBackgroundSendsTheFirstBackToThePoolAndLimitsTheLayers) {
  Level* level = MakeLevel();
  GameCamera* camera = MakeCamera(0);
  std::vector<Section*> s{MakeSection("A"), MakeSection("B"), MakeSection("C"), MakeSection("D")};
  Generator* g =
      MakeGenerator({{0, s[0]}, {20, s[1]}, {40, s[2]}, {60, s[3]}}, MakeChunk("Start", -5, 5));
  engine.RunFrames(1);
  ASSERT_EQ(g->Backgrounds().size(), 1u);
  Ref<GameObject> first = g->Backgrounds()[0];
  level->StartRound();
  camera->transform().SetPosition({55, 0});
  engine.RunFrames(1);

  ASSERT_EQ(g->Lefts(), (std::vector<float>{0, 20, 40, 60}));
  ASSERT_EQ(g->Backgrounds().size(), 4u);
  EXPECT_FALSE(g->Backgrounds()[0]);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(Pool::Instance().PooledCount(s[0]->Background->transform()), 1u);
  ASSERT_EQ(g->CurrentBackgrounds().size(), 3u);
  EXPECT_EQ(g->CurrentBackgrounds()[0], g->Backgrounds()[1]);

  struct Limits {
    float left;
    bool limitRight;
    float right;
  };
  const Limits expected[] = {{20, true, 40}, {40, true, 60}, {60, false, 0}};
  for (int i = 0; i < 3; ++i) {
    auto* layer =
        g->Backgrounds()[static_cast<std::size_t>(i + 1)]->GetComponentInChildren<Parallax>();
    SCOPED_TRACE(i);
    EXPECT_TRUE(layer->LimitLeft);
    EXPECT_EQ(layer->Left, expected[i].left);
    EXPECT_EQ(layer->LimitRight, expected[i].limitRight);
    if (expected[i].limitRight) {
      EXPECT_EQ(layer->Right, expected[i].right);
    }
  }
}

TEST_F(GeneratorTest, SectionWithoutAChunkEdgeInItsRangeIsSkipped) {
  Level* level = MakeLevel();
  GameCamera* camera = MakeCamera(0);
  Section* a = MakeSection("A");
  Section* b = MakeSection("B");  // from 12 to 14: no chunk starts there
  Section* c = MakeSection("C");
  Generator* g = MakeGenerator({{0, a}, {12, b}, {14, c}}, MakeChunk("Start", -5, 5));
  engine.RunFrames(1);
  level->StartRound();
  camera->transform().SetPosition({10, 0});
  engine.RunFrames(1);
  EXPECT_EQ(ChunkNames(*g), (Names{"Start", "A-room", "C-room"}));
  EXPECT_EQ(g->Lefts(), (std::vector<float>{0, -1, 20}));
  ASSERT_EQ(g->Backgrounds().size(), 3u);
  EXPECT_FALSE(g->Backgrounds()[1]);
  EXPECT_EQ(g->CurrentBackgrounds().size(), 2u);
  // Only the section just before a new one is bounded on the right: A's layers stay open.
  EXPECT_FALSE(g->Backgrounds()[0]->GetComponentInChildren<Parallax>()->LimitRight);
}

TEST_F(GeneratorTest, RestartRebuildsFromZeroAndReturnsTheBackgrounds) {
  Level* level = MakeLevel();
  Player* flame = MakeFlame();
  GameCamera* camera = MakeCamera(0);
  Section* a = MakeSection("A");
  Section* b = MakeSection("B");
  Generator* g = MakeGenerator({{0, a}, {20, b}});
  engine.RunFrames(1);
  level->StartRound();
  camera->LaneCameraStart(2.5f);
  camera->transform().SetPosition({40, 0});
  engine.RunFrames(1);
  ASSERT_EQ(g->Lane(), 2.5f);
  // Chunks built after the lane changed stand at its height.
  EXPECT_EQ(g->CurrentChunks().back()->transform().position().y, 2.5f);
  std::vector<Ref<GameObject>> live = g->CurrentBackgrounds();
  ASSERT_EQ(live.size(), 2u);

  level->SetRunning(false);  // the round is over
  level->Restart();
  EXPECT_EQ(g->Lane(), 0);
  EXPECT_TRUE(g->CurrentChunks().empty());
  EXPECT_TRUE(g->CurrentBackgrounds().empty());
  for (const auto& background : live) EXPECT_FALSE(background->activeSelf());
  engine.RunFrames(1);  // WaitingToPlay: back around x = 0
  EXPECT_EQ(ChunkNames(*g), (Names{"Start", "A-room"}));
  EXPECT_EQ(g->CurrentChunks()[0]->GetLeftPosition(), 0);
  EXPECT_EQ(g->CurrentChunks()[0]->transform().position().y, 0);
  EXPECT_EQ(flame->CurrentSection(), a);
  EXPECT_EQ(g->Lefts(), std::vector<float>{0});
}

// Pickups flee ahead of the flame, so they must outlive the chunk they were built with.
TEST_F(GeneratorTest, PickupsOutliveTheirChunkUntilTheNextRestart) {
  Level* level = MakeLevel();
  GameCamera* camera = MakeCamera(0);
  ChunkDescription* start = MakeChunk("Start", -5, 5);
  GameObject* pickup = GameObject::CreateTemplate("Paper");
  pickup->transform().SetParent(&start->transform(), false);
  pickup->transform().SetLocalPosition({1, 2});
  pickup->AddComponent<Pickup>();
  Generator* g = MakeGenerator({{0, MakeSection("A")}}, start);
  engine.RunFrames(1);
  ASSERT_EQ(g->ObjectsToRemoveOnRestart().size(), 1u);
  Ref<GameObject> detached = g->ObjectsToRemoveOnRestart()[0];
  EXPECT_EQ(detached->transform().parent(), nullptr);
  EXPECT_EQ(detached->transform().position(), (Vector3{6, 2, -0.1f}));  // where it stood

  level->StartRound();
  camera->transform().SetPosition({40, 0});
  engine.RunFrames(2);  // the start chunk has gone behind the camera
  EXPECT_NE(g->CurrentChunks()[0]->gameObject()->name, "Start");
  EXPECT_TRUE(detached);

  level->SetRunning(false);
  level->Restart();
  engine.RunFrames(1);
  EXPECT_FALSE(detached);
  ASSERT_EQ(g->ObjectsToRemoveOnRestart().size(), 1u);  // the new start chunk's pickup
  EXPECT_NE(g->ObjectsToRemoveOnRestart()[0], detached);
}

TEST_F(GeneratorTest, DestroyedGeneratorNoLongerListens) {
  Level* level = MakeLevel();
  GameCamera* camera = MakeCamera(0);
  Generator* g = MakeGenerator({{0, MakeSection("A")}});
  engine.RunFrames(1);
  Destroy(g->gameObject());
  engine.RunFrames(1);
  EXPECT_EQ(camera->OnEnterLane.ListenerCount(), 0u);
  camera->LaneCameraStart(1);
  level->Restart();  // must not reach the destroyed generator
  engine.RunFrames(1);
}

// ---- guards -------------------------------------------------------------------------------

TEST_F(GeneratorTest, AtMostElevenChunksAFrame) {
  Section* a = MakeSection("A");
  a->Chunks = {MakeChunk("Narrow", 0, 1)};
  Generator* g = MakeGenerator({{0, a}}, MakeChunk("Start", 0, 1));
  LogCapture log;
  engine.RunFrames(1);
  EXPECT_EQ(g->CurrentChunks().size(), 11u);
  EXPECT_EQ(g->CurrentLeft(), 11);
  EXPECT_EQ(log.lines(), Names{"Guard in add chunk"});
  log.clear();
  engine.RunFrames(1);  // the rest follows
  EXPECT_EQ(g->CurrentChunks().size(), 15u);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GeneratorTest, MoreThanOneHundredAndOneLiveChunksStopTheFrame) {
  Section* a = MakeSection("A");
  a->Chunks = {MakeChunk("Sliver", 0, 0.1f)};
  Generator* g = MakeGenerator({{0, a}}, MakeChunk("Start", 0, 0.1f));
  LogCapture log;
  engine.RunFrames(10);  // 11 a frame: 110 chunks, still short of the horizon
  ASSERT_EQ(g->CurrentChunks().size(), 110u);
  const float frontier = g->CurrentLeft();
  log.clear();
  engine.RunFrames(1);
  EXPECT_EQ(log.lines(), Names{"Guard in remove chunks"});
  EXPECT_EQ(g->CurrentChunks().size(), 110u);
  EXPECT_EQ(g->CurrentLeft(), frontier);
}

TEST_F(GeneratorTest, LevelDataWithoutChunksBuildsNothingAndSaysSoOnce) {
  Section* a = MakeSection("A");
  a->Chunks.clear();
  Generator* g = MakeGenerator({{0, a}});
  LogCapture log;
  engine.RunFrames(3);
  // The first chunk comes from SectionStart; the next one has nothing to be built from.
  EXPECT_EQ(g->CurrentChunks().size(), 1u);
  EXPECT_EQ(log.lines(LogLevel::Error), Names{"Generator: no chunk template to build at x = 6"});
}

}  // namespace
}  // namespace ember
