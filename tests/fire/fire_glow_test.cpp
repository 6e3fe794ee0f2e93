// The light and smoke of burning tiles: on one column in three only, switched on where a
// pooled flame visual lands and off again wherever it lands next.
#include "fire/fire_glow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/pool.h"
#include "fire/fire_system.h"
#include "fire/fire_test_support.h"
#include "flow/game_session.h"
#include "platform/engine/engine.h"
#include "platform/objects/transform.h"
#include "platform/render/light.h"

namespace ember {
namespace {

struct ColumnCase {
  float x;
  bool carries;
};

TEST(FireGlowColumns, OneColumnInThreeCarriesTheExtras) {
  const ColumnCase cases[] = {{0, true},     {1, false},  {2, false},       {3, true},
                              {-3, true},    {-1, false}, {2.6f, true},     {3.4f, true},
                              {4.6f, false}, {30, true},  {INFINITY, false}};
  Engine engine;
  auto* glow = GameObject::Create("Fire")->AddComponent<FireGlow>();
  for (const ColumnCase& c : cases) EXPECT_EQ(glow->CarriesExtrasAt(c.x), c.carries) << c.x;
  glow->EveryNthColumn = 1;
  EXPECT_TRUE(glow->CarriesExtrasAt(1));
}

// A fire grid whose flame visual carries a FireGlow with a light child and a smoke child,
// and a flammable floor from x = -0.5 to 8.5.
class FireGlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameSession::Instance().SetState(GameState::Uninitialized);
    GameObject* templ = GameObject::CreateTemplate("FireMedium");
    GameObject* light = GameObject::Create("Glow");
    light->transform().SetParent(&templ->transform(), false);
    GameObject* smoke = GameObject::Create("Smoke");
    smoke->transform().SetParent(&templ->transform(), false);
    auto* glow = templ->AddComponent<FireGlow>();
    glow->Glow = light->AddComponent<Light>();
    glow->Smoke = smoke;
    grid = fire_test::MakeFireGrid(templ, false);
    fire_test::MakeSurface({4, 0}, {9, 1});
    engine.RunFrames(1);
  }

  // The columns whose visual shows its light and smoke.
  std::vector<int> LitColumns() const {
    std::vector<int> lit;
    for (const auto& entry : grid->Grid()) {
      GameObject* visual = entry.value.reference.Get();
      if (!visual) continue;
      auto* glow = visual->GetComponent<FireGlow>();
      const bool light = glow->Glow->gameObject()->activeInHierarchy();
      EXPECT_EQ(glow->Smoke->activeInHierarchy(), light) << entry.value.tile.x;
      EXPECT_EQ(glow->ShowsExtras(), light) << entry.value.tile.x;
      if (light) lit.push_back(entry.value.tile.x);
    }
    return lit;
  }
  void Burn(int from, int to) {
    for (int x = from; x <= to; ++x) grid->SpawnFire(Vector3(static_cast<float>(x), 0, 0));
  }

  Engine engine;
  FireSystem* grid = nullptr;
};

TEST_F(FireGlowTest, ABurningFloorIsLitOnEveryThirdColumn) {
  Burn(0, 8);
  engine.RunFrames(1);
  EXPECT_EQ(LitColumns(), (std::vector<int>{0, 3, 6}));
}

TEST_F(FireGlowTest, AVisualBackFromThePoolLightsOnlyWhereItLandsNow) {
  Burn(0, 0);
  engine.RunFrames(1);
  ASSERT_EQ(LitColumns(), std::vector<int>{0});
  GameObject* visual = grid->Find(grid->TileAt({0, 0}))->reference.Get();
  grid->Clear();
  engine.RunFrames(1);
  EXPECT_FALSE(visual->activeSelf());

  Burn(1, 1);  // the same copy, the last one handed back
  ASSERT_EQ(grid->Find(grid->TileAt({1, 0}))->reference.Get(), visual);
  EXPECT_FALSE(visual->GetComponent<FireGlow>()->ShowsExtras()) << "nothing left from before";
  engine.RunFrames(1);
  EXPECT_TRUE(LitColumns().empty());
}

}  // namespace
}  // namespace ember
