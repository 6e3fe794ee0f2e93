// The fire grid: tile arithmetic and keys, setting tiles alight only over flammable colliders,
// spreading in the order tiles were recorded, culling behind the camera, sprinklers making
// tiles wet, and every pooled visual coming back on Clear.
#include "fire/fire_system.h"
#include "fire/fire_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/pool.h"
#include "fire/fire_wall.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"

namespace ember {
namespace {

using fire_test::kFlammableLayer;
// Stands for any layer outside the grid's mask, which the helper sets to the single bit 1 << 9.
constexpr int kPlainLayer = 3;

// World height of a row of the grid's key band (TileSize 1).
constexpr float RowY(int row) {
  return static_cast<float>(row) - 64;
}

// Seeds the shared generator so that its next draws of a spread direction are `wanted`
// (0 left, 1 right, 2 up, 3 down).
void SeedSoThatNextDirectionsAre(const std::vector<int>& wanted) {
  // Tries seeds until one gives the wanted run. Two directions match about one seed in sixteen, so
  // short lists end quickly, but a value outside 0 to 3 would loop without end.
  for (std::uint32_t seed = 1;; ++seed) {
    Random::InitState(seed);
    bool match = true;
    for (int w : wanted) match = match && Random::Range(0, 4) == w;
    if (match) {
      // The check itself used up draws, so the generator is seeded again to hand the same sequence
      // to the caller. Any other draw made before the spread would shift it.
      Random::InitState(seed);
      return;
    }
  }
}

// Keeps the grid's own iteration order, which is the order of recording, not of keys. Tests that
// compare whole vectors depend on that.
std::vector<TileCoord> TilesInOrder(const FireSystem& grid) {
  std::vector<TileCoord> tiles;
  for (const auto& entry : grid.Grid()) tiles.push_back(entry.value.tile);
  return tiles;
}

bool Has(const std::vector<TileCoord>& tiles, TileCoord t) {
  return std::find(tiles.begin(), tiles.end(), t) != tiles.end();
}

// A fire grid with TileSize 1, flammable layer 9 and a flame visual template, woken the way a
// scene wakes it.
class FireGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that choose no seed of their own still get the same spread on each run.
    Random::InitState(7);
    prefab = GameObject::CreateTemplate("FireMedium");
    grid = fire_test::MakeFireGrid(prefab);
  }

  // A static box collider centred at `centre`.
  BoxCollider2D* Surface(Vector2 centre, Vector2 size, int layer = kFlammableLayer) {
    return fire_test::MakeSurface(centre, size, layer);
  }
  // A flammable area covering columns x0..x1 and rows r0..r1 of the key band (and no more).
  void BandArea(int x0, int x1, int r0, int r1) {
    // The extra 0.8 puts each edge 0.4 past the outermost tile centres, short of the 0.5 where the
    // next tile begins. Columns 3 to 7 give a centre of 5 and a width of 4.8, so the box spans 2.6
    // to 7.4 and tiles 2 and 8 stay without fuel.
    Surface({(static_cast<float>(x0) + static_cast<float>(x1)) / 2, (RowY(r0) + RowY(r1)) / 2},
            {static_cast<float>(x1 - x0) + 0.8f, static_cast<float>(r1 - r0) + 0.8f});
  }
  Camera* MainCamera(float x) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({x, 0, -10});
    return go->AddComponent<Camera>();
  }
  // Lets the spread timers of every tile run out without the grid spreading meanwhile.
  void LetTimersRunOut() {
    grid->SetRunning(false);
    // Three frames of 0.02 s exceed the default spreadSpeed of 0.033 s. Timers count down even
    // while the grid is stopped, so the next Update with the grid running lets each waiting tile
    // draw a direction.
    engine.RunFrames(3);
    grid->SetRunning(true);
  }
  // Counts only the idle copies of the flame visual; those standing on tiles are not included.
  std::size_t Pooled() const { return Pool::Instance().PooledCount(prefab->transform()); }

  Engine engine;
  GameObject* prefab = nullptr;
  FireSystem* grid = nullptr;
};

// ---- tile arithmetic ---------------------------------------------------------------------

TEST_F(FireGridTest, PositionsRoundToTilesWithHalvesToEven) {
  struct Case {
    Vector2 position;
    TileCoord tile;
  };
  for (Case c : {Case{{2.5f, RowY(0)}, {2, 0}}, Case{{3.5f, RowY(0)}, {4, 0}},
                 Case{{-2.5f, RowY(0)}, {-2, 0}}, Case{{-0.5f, RowY(0)}, {0, 0}},
                 Case{{2.4f, RowY(0) + 2.5f}, {2, 2}}, Case{{2.6f, RowY(0) + 3.5f}, {3, 4}},
                 Case{{0, 0}, {0, 64}}, Case{{0, -70.2f}, {0, -6}}}) {
    // Rows are not clamped here: y = -70.2 is 6.2 below row 0 and gives row -6. Only the key
    // clamps.
    TileCoord t = grid->TileAt(c.position);
    EXPECT_EQ(t, c.tile) << c.position.x << ", " << c.position.y << " gave " << t.x << ", " << t.y;
  }
  // The tile size scales rows and columns, but the band still starts at y = -64: (-59 + 64) / 2 =
  // 2.5 going in, and 1 * 2 - 64 = -62 coming back.
  grid->TileSize = 2;
  EXPECT_EQ(grid->TileAt({5, -59}), (TileCoord{2, 2}));  // 2.5 and 2.5: both to 2
  EXPECT_EQ(grid->TileCentre({3, 1}), (Vector2{6, -62}));
}

TEST_F(FireGridTest, TileCentresSitOnTheRowsOfTheBand) {
  EXPECT_EQ(grid->TileCentre({3, 0}), (Vector2{3, -64}));
  EXPECT_EQ(grid->TileCentre({3, 15}), (Vector2{3, -49}));
  EXPECT_EQ(grid->TileCentre({-2, 64}), (Vector2{-2, 0}));
  EXPECT_EQ(grid->HalfHeight(), 8);
}

TEST_F(FireGridTest, KeysHoldSixteenRowsPerColumnClampedAtBothEnds) {
  struct Case {
    TileCoord tile;
    std::int32_t key;
  };
  // The key is 16 * x plus the row clamped to 0..15, so {2, 7} gives 39 and {-1, 3} gives -13.
  // Without the clamp {2, 16} would give 48, which is the key of {3, 0}, and columns would block
  // each other.
  for (Case c : {Case{{2, 0}, 32}, Case{{2, 7}, 39}, Case{{2, 15}, 47}, Case{{2, 16}, 47},
                 Case{{2, 64}, 47}, Case{{2, -3}, 32}, Case{{-1, 3}, -13}, Case{{0, -1}, 0}}) {
    EXPECT_EQ(FireSystem::Key(c.tile), c.key) << c.tile.x << ", " << c.tile.y;
  }
}

// ---- setting tiles alight ----------------------------------------------------------------

TEST_F(FireGridTest, ATileBurnsWithAPooledVisualAtItsCentreAndWakesTheWall) {
  Surface({5, 0.5f}, {3, 1});
  // The position rounds to column 5 and row 64. Its z of 4 is dropped, as the visual takes its
  // depth from DepthOffset.
  ASSERT_TRUE(grid->SpawnFire(Vector3(5.3f, 0.2f, 4)));

  const FirePoint* point = grid->Find({5, 64});
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->tile, (TileCoord{5, 64}));
  EXPECT_FALSE(point->wet);
  EXPECT_EQ(point->spreadTimes, 0);
  EXPECT_FLOAT_EQ(point->timeToSpread, grid->spreadSpeed);
  GameObject* visual = point->reference.Get();
  ASSERT_NE(visual, nullptr);
  EXPECT_TRUE(visual->activeSelf());
  EXPECT_EQ(visual->transform().parent(), &grid->transform());
  EXPECT_EQ(visual->transform().position(), (Vector3{5, 0, -1}));
  EXPECT_EQ(Pooled(), 63u);  // taken from the 64 made at creation
  EXPECT_EQ(grid->GetFireCount(), 1);
  EXPECT_EQ(grid->TilesBurned(), 1);

  FireWall* wall = FireWall::Instance();
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->IsOnFire());
  // The goal is one unit behind the fire: column 5 less 1.
  EXPECT_FLOAT_EQ(wall->Goal(), 4);
}

TEST_F(FireGridTest, ATileOverNoFlammableColliderIsNeverRecorded) {
  Surface({10, 0}, {1, 1}, kPlainLayer);  // something that is not flammable
  // The left edge is at 12.51, while tile 12 reaches only to 12.5.
  Surface({12.01f + 1, 0}, {1, 1});       // flammable, but 1 cm out of the tile's reach
  for (Vector3 at : {Vector3(0, 0), Vector3(10, 0), Vector3(12, 0)})
    EXPECT_FALSE(grid->SpawnFire(at)) << at.x;
  EXPECT_TRUE(grid->Grid().empty());
  EXPECT_EQ(grid->GetFireCount(), 0);
  EXPECT_FALSE(FireWall::Instance()->IsOnFire());
  // A refused tile must not take a visual from the pool.
  EXPECT_EQ(Pooled(), 64u);
}

TEST_F(FireGridTest, AKeyOnceRecordedRefusesAnotherTile) {
  // The collider spans y = -10 to 10, so row 70 at y = 6 has fuel beneath it. Its refusal below
  // can only come from key 15, which row 64 already holds.
  Surface({0, 0}, {1, 20});
  EXPECT_TRUE(grid->SpawnFire(TileCoord{0, 64}));
  EXPECT_FALSE(grid->SpawnFire(TileCoord{0, 64}));
  EXPECT_FALSE(grid->SpawnFire(TileCoord{0, 70}));  // above the band: same key
  EXPECT_EQ(grid->Grid().size(), 1u);
}

TEST_F(FireGridTest, WithoutAFlameVisualTilesStillRecord) {
  // The fire count follows recorded tiles, not visuals, and Clear has to cope with a tile whose
  // reference is empty.
  grid->FireMediumPrefab = nullptr;
  Surface({0, 0}, {1, 1});
  EXPECT_TRUE(grid->SpawnFire(Vector3(0, 0)));
  EXPECT_FALSE(grid->Find({0, 64})->reference);
  EXPECT_EQ(grid->GetFireCount(), 1);
  grid->Clear();
  EXPECT_EQ(grid->GetFireCount(), 0);
}

// ---- the key band ------------------------------------------------------------------------

TEST_F(FireGridTest, WithinTheBandFireClimbsAColumnRowByRow) {
  BandArea(0, 0, 0, 15);
  ASSERT_TRUE(grid->SpawnFire(Vector3(0, RowY(4))));
  // Directions are random, so the run is long enough for the fire to reach both ends of the
  // column. Sideways picks find no collider, which is why exactly 16 tiles are expected.
  engine.RunFor(6);
  std::vector<TileCoord> tiles = TilesInOrder(*grid);
  EXPECT_EQ(tiles.size(), 16u);
  for (int row = 0; row < 16; ++row) EXPECT_TRUE(Has(tiles, {0, row})) << row;
}

TEST_F(FireGridTest, AboveTheBandAColumnHoldsOneTileAndSpreadingUpOrDownFindsItTaken) {
  Surface({0, -19.8f}, {0.8f, 59.6f});  // a pillar one column wide, from row 15 up to y = 10
  ASSERT_TRUE(grid->SpawnFire(Vector3(0, 0)));
  engine.RunFor(3);
  // Rows 63 and 65 both clamp to key 15, the one row 64 holds, so vertical picks fail although the
  // pillar would burn there.
  EXPECT_EQ(TilesInOrder(*grid), (std::vector<TileCoord>{{0, 64}}));
  // Row 15 of the band shares the key too.
  EXPECT_FALSE(grid->SpawnFire(Vector3(0, RowY(15))));
}

TEST_F(FireGridTest, AboveTheBandFireTravelsSideways) {
  Surface({0, 0}, {10.8f, 1});  // a floor, columns -5..5
  ASSERT_TRUE(grid->SpawnFire(Vector3(0, 0)));
  engine.RunFor(6);
  std::vector<TileCoord> tiles = TilesInOrder(*grid);
  EXPECT_EQ(tiles.size(), 11u);
  for (TileCoord t : tiles) EXPECT_EQ(t.y, 64);  // never a second tile in a column
}

// ---- spreading ---------------------------------------------------------------------------

TEST_F(FireGridTest, DrawsFollowTheOrderTilesWereRecorded) {
  BandArea(-1, 12, 0, 15);
  // The keys are 165 here and 5 for the next tile. Were the grid walked by key, (0, 5) would draw
  // first and go right to (1, 5), and (10, 5) would go up to (10, 6).
  ASSERT_TRUE(grid->SpawnFire(TileCoord{10, 5}));  // recorded first, larger key
  ASSERT_TRUE(grid->SpawnFire(TileCoord{0, 5}));
  LetTimersRunOut();
  SeedSoThatNextDirectionsAre({1, 2});  // right, then up
  // Calling Update directly gives exactly one spread pass, so the two seeded draws are the ones
  // used.
  grid->Update();
  std::vector<TileCoord> tiles = TilesInOrder(*grid);
  EXPECT_EQ(tiles, (std::vector<TileCoord>{{10, 5}, {0, 5}, {11, 5}, {0, 6}}));
}

TEST_F(FireGridTest, TwoTilesPickingOneNeighbourMakeOneSpawnAttempt) {
  BandArea(3, 7, 0, 15);
  ASSERT_TRUE(grid->SpawnFire(TileCoord{4, 5}));
  ASSERT_TRUE(grid->SpawnFire(TileCoord{6, 5}));
  LetTimersRunOut();
  SeedSoThatNextDirectionsAre({1, 0});  // both pick (5, 5)
  grid->Update();
  // Candidates are gathered by key before any is set alight, so the second pick of (5, 5), key 85,
  // adds nothing.
  ASSERT_EQ(grid->SpreadCandidates().size(), 1u);
  EXPECT_EQ(grid->SpreadCandidates().begin()->value, (TileCoord{5, 5}));
  EXPECT_EQ(grid->TilesBurned(), 3);
}

TEST_F(FireGridTest, OfTwoCandidatesSharingAKeyTheFirstWinsUnclamped) {
  Surface({5, RowY(35)}, {2.8f, 20});  // rows 25..45, far above the band
  ASSERT_TRUE(grid->SpawnFire(TileCoord{4, 40}));
  ASSERT_TRUE(grid->SpawnFire(TileCoord{6, 30}));
  LetTimersRunOut();
  // Both candidates clamp to key 95, and the tile recorded first supplies the one that is kept.
  SeedSoThatNextDirectionsAre({1, 0});  // (5, 40) and (5, 30): one key
  grid->Update();
  EXPECT_EQ(grid->SpreadCandidates().size(), 1u);
  ASSERT_NE(grid->Find({5, 15}), nullptr);
  // Find looks up by key, so row 15 reaches the entry, but the stored tile keeps its real row.
  // Clamping it before the spawn would test for fuel at row 15, where this surface does not reach.
  EXPECT_EQ(grid->Find({5, 15})->tile, (TileCoord{5, 40}));
}

TEST_F(FireGridTest, ATileSpreadsAtMostOncePerSpreadSpeed) {
  // Must be set before the spawn, because a tile copies spreadSpeed into its timer when it is
  // recorded.
  grid->spreadSpeed = 1;
  BandArea(-20, 20, 0, 15);
  ASSERT_TRUE(grid->SpawnFire(TileCoord{0, 8}));
  engine.RunFor(0.98);  // its timer runs out at 1 s
  EXPECT_EQ(grid->Grid().size(), 1u);
  // This takes the total to 1.04 s, past the first timer. The next wait ends at 1.94 s, before
  // either tile can have waited another full second.
  engine.RunFor(0.06);
  EXPECT_EQ(grid->Grid().size(), 2u);
  engine.RunFor(0.9);  // neither has waited a second since
  EXPECT_EQ(grid->Grid().size(), 2u);
}

TEST_F(FireGridTest, TheSameSeedGivesTheSameFire) {
  BandArea(-10, 10, 0, 15);
  auto burn = [&] {
    grid->Clear();
    // Seeding comes after Clear and before the first spawn, so both burns start from an empty grid
    // and the same generator state.
    Random::InitState(42);
    grid->SpawnFire(TileCoord{0, 8});
    engine.RunFor(0.5);
    return TilesInOrder(*grid);
  };
  std::vector<TileCoord> first = burn();
  // Guards against two fires that match merely because hardly anything burned.
  EXPECT_GT(first.size(), 5u);
  std::vector<TileCoord> second = burn();
  EXPECT_EQ(first, second);
}

// ---- culling -----------------------------------------------------------------------------

TEST_F(FireGridTest, TilesBehindTheCameraLoseTheirVisualButKeepCounting) {
  struct Case {
    float cameraX;
    int lastCulledColumn;  // camera x - 8.5, rounded halves to even
  };
  Surface({10, 0}, {20.8f, 1});  // columns 0..20
  Camera* cam = MainCamera(0);
  // The cutoffs are 2.5, 3.5 and 0, which round to 2, 4 and 0; the first two show halves going
  // down and up.
  for (Case c : {Case{11, 2}, Case{12, 4}, Case{8.5f, 0}}) {
    grid->Clear();
    for (int x = 0; x <= 20; ++x) ASSERT_TRUE(grid->SpawnFire(TileCoord{x, 64}));
    cam->transform().SetPosition({c.cameraX, 0, -10});
    // This frame does the culling, so the timers saved after it are those a culled tile should
    // keep for the next five frames. The whole floor already burns, so no tile is added and the
    // saved indexes still match.
    engine.RunFrames(1);
    std::vector<float> timers;
    for (const auto& entry : grid->Grid()) timers.push_back(entry.value.timeToSpread);
    engine.RunFrames(5);

    std::size_t index = 0;
    for (const auto& entry : grid->Grid()) {
      const FirePoint& p = entry.value;
      const bool culled = p.tile.x <= c.lastCulledColumn;
      EXPECT_EQ(static_cast<bool>(p.reference), !culled) << c.cameraX << ": " << p.tile.x;
      // A culled tile never spreads again: its timer stands still.
      if (culled) {
        EXPECT_EQ(p.timeToSpread, timers[index]) << c.cameraX << ": " << p.tile.x;
      }
      ++index;
    }
    EXPECT_EQ(grid->GetFireCount(), 21) << c.cameraX;
    // With the camera at 11, 43 copies were left idle and columns 0 to 2 hand back three, making
    // 46.
    EXPECT_EQ(Pooled(), 64u - 21u + static_cast<std::size_t>(c.lastCulledColumn + 1));
  }
}

TEST_F(FireGridTest, WhileNotRunningNothingSpreadsOrIsCulledButTheRestWorks) {
  BandArea(0, 20, 0, 15);
  MainCamera(20);
  grid->SetRunning(false);
  ASSERT_TRUE(grid->SpawnFire(TileCoord{1, 8}));
  engine.RunFor(1);
  EXPECT_EQ(grid->Grid().size(), 1u);
  EXPECT_TRUE(grid->Find({1, 8})->reference);  // behind the camera, yet not culled
  grid->HitBySprinkler(grid->TileCentre({1, 8}));
  EXPECT_EQ(grid->GetFireCount(), 0);
  grid->SetRunning(true);
  engine.RunFrames(1);
  // A wet tile still spreads, and this one's timer has run out, so the count stays at 1 only if
  // culling takes effect before it can draw a direction.
  EXPECT_EQ(grid->Grid().size(), 1u);  // culled now: it never spreads
}

// ---- sprinklers --------------------------------------------------------------------------

TEST_F(FireGridTest, ASprinklerHitPutsOutTheTwoByTwoBlockBelowAndLeftOfIt) {
  struct Case {
    Vector2 hit;
    std::vector<TileCoord> wet;
  };
  // The hit rounds to a tile, and that tile, its left neighbour, the one below and the one
  // diagonally between them go out. A hit at x = 1.2, row 1.9 rounds to (1, 2) and reaches back to
  // (0, 1). The last case rounds to (4, 4), so only (3, 3) of its block is burning.
  const std::vector<Case> cases = {
      {{1.2f, RowY(2) - 0.1f}, {{0, 1}, {0, 2}, {1, 1}, {1, 2}}},
      // Exactly on tile boundaries: 1.5 goes to 2, 2.5 goes to 2 as well.
      {{1.5f, RowY(1) + 0.5f}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {{2.5f, RowY(2) + 0.5f}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {{0.5f, RowY(1) + 0.5f}, {{0, 1}, {0, 2}}},
      {{3.5f, RowY(3) + 0.5f}, {{3, 3}}},
  };
  BandArea(0, 3, 1, 3);
  for (const Case& c : cases) {
    grid->Clear();
    for (int x = 0; x <= 3; ++x)
      for (int row = 1; row <= 3; ++row) ASSERT_TRUE(grid->SpawnFire(TileCoord{x, row}));
    grid->HitBySprinkler(c.hit);

    std::vector<TileCoord> wet;
    for (const auto& entry : grid->Grid()) {
      const FirePoint& p = entry.value;
      EXPECT_EQ(static_cast<bool>(p.reference), !p.wet);
      if (p.wet) wet.push_back(p.tile);
    }
    // The comparison is ordered: tiles were lit column by column with rows rising, so the expected
    // lists follow the same order.
    EXPECT_EQ(wet, c.wet) << c.hit.x << ", " << c.hit.y;
    EXPECT_EQ(grid->GetFireCount(), 12 - static_cast<int>(c.wet.size()));
    EXPECT_EQ(grid->TilesExtinguished(), static_cast<int>(c.wet.size()));
    EXPECT_EQ(grid->TilesBurned(), 12);
  }
}

TEST_F(FireGridTest, AWetTileRefusesFireUntilClear) {
  Surface({3, 0}, {1, 1});
  ASSERT_TRUE(grid->SpawnFire(Vector3(3, 0)));
  grid->HitBySprinkler({3, 0});
  grid->HitBySprinkler({3, 0});  // already wet: counted once
  EXPECT_EQ(grid->TilesExtinguished(), 1);
  EXPECT_EQ(grid->GetFireCount(), 0);
  EXPECT_FALSE(grid->SpawnFire(Vector3(3, 0)));
  ASSERT_EQ(grid->Grid().size(), 1u);
  EXPECT_TRUE(grid->Find({3, 64})->wet);
  // Putting a tile out returns its visual at once, while its record stays behind to block a new
  // fire.
  EXPECT_EQ(Pooled(), 64u);
  grid->Clear();
  EXPECT_TRUE(grid->SpawnFire(Vector3(3, 0)));
}

TEST_F(FireGridTest, WetTilesStillSpread) {
  BandArea(0, 1, 5, 5);
  ASSERT_TRUE(grid->SpawnFire(TileCoord{0, 5}));
  grid->HitBySprinkler(grid->TileCentre({0, 5}));
  LetTimersRunOut();
  SeedSoThatNextDirectionsAre({1});
  grid->Update();
  EXPECT_NE(grid->Find({1, 5}), nullptr);
  // The wet tile is no longer counted, so the one fire is the new tile at (1, 5).
  EXPECT_EQ(grid->GetFireCount(), 1);
}

// ---- clear -------------------------------------------------------------------------------

TEST_F(FireGridTest, ClearSendsEveryVisualBackToThePoolAndForgetsEveryTile) {
  Surface({50, 0}, {100.8f, 1});
  for (int x = 0; x <= 100; ++x) ASSERT_TRUE(grid->SpawnFire(TileCoord{x, 64}));
  EXPECT_EQ(Pool::Instance().CreatedCount(), 101u);  // 64 warm ones and 37 more
  // Wets columns 49 and 50. With the culled columns, Clear then meets 2 wet tiles, 13 culled ones
  // and 86 that still hold a visual.
  grid->HitBySprinkler({50, 0});
  MainCamera(20);
  engine.RunFrames(1);  // culls columns 0..12

  grid->Clear();
  EXPECT_TRUE(grid->Grid().empty());
  EXPECT_EQ(grid->GetFireCount(), 0);
  EXPECT_EQ(grid->TilesBurned(), 0);
  EXPECT_EQ(grid->TilesExtinguished(), 0);
  // Visuals returned earlier by wetting or culling must not be returned twice, so the total is
  // exactly the number created.
  EXPECT_EQ(Pooled(), 101u);
  for (Transform* child : grid->transform().children())
    EXPECT_FALSE(child->gameObject()->activeSelf());

  // The next round reuses them.
  for (int x = 30; x <= 100; ++x) ASSERT_TRUE(grid->SpawnFire(TileCoord{x, 64}));
  // The second round needs 71 visuals and finds 101 idle, so none is created.
  EXPECT_EQ(Pool::Instance().CreatedCount(), 101u);
}

// ---- creation ----------------------------------------------------------------------------

TEST_F(FireGridTest, CreationWarmsThePoolWithSixtyFourVisualsUnderTheGrid) {
  EXPECT_EQ(FireSystem::Instance.Get(), grid);
  EXPECT_EQ(Pooled(), 64u);
  EXPECT_EQ(Pool::Instance().CreatedCount(), 64u);
  ASSERT_EQ(grid->transform().childCount(), 64);
  for (Transform* child : grid->transform().children())
    EXPECT_FALSE(child->gameObject()->activeSelf());
  EXPECT_TRUE(grid->Running());
  EXPECT_FLOAT_EQ(grid->spreadSpeed, 0.033f);
  EXPECT_EQ(grid->DepthOffset, -1);
}

TEST(FireGridCreation, TheWallIsMadeInTheGridsSceneAndGoesWithIt) {
  Engine engine;
  const SceneId menu = engine.activeScene();
  const SceneId game = engine.CreateScene("Generator");
  engine.SetActiveScene(game);
  GameObject* go = GameObject::Create("FireSystem");
  go->SetActive(false);
  // Added while the object is inactive, so the grid wakes only at SetActive(true), after the
  // active scene has changed.
  auto* grid = go->AddComponent<FireSystem>();
  engine.SetActiveScene(menu);  // an additive load wakes its objects with the menu active
  go->SetActive(true);

  // A Ref turns empty when its object is destroyed, which lets the check after the unload be made
  // without touching a dead pointer.
  Ref<FireWall> wall = FireWall::Instance();
  ASSERT_TRUE(wall);
  // A wall placed in the active scene would land in the menu and outlive the game scene.
  EXPECT_EQ(wall->gameObject()->scene(), game);
  EXPECT_EQ(wall->Body()->position(), (Vector2{0, 0}));
  EXPECT_EQ(FireSystem::Instance.Get(), grid);

  engine.UnloadScene(game);
  EXPECT_FALSE(wall);
  EXPECT_FALSE(FireSystem::Instance);
}

}  // namespace
}  // namespace ember
