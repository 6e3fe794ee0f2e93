// A small level written as data files (tests/world/data): a scene with the camera and the
// generator, a section asset, chunk templates with lane markers and a variant, and a background
// with two parallax layers. What a designer writes must load and build as the code-made tests do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/scenes/scene_manager.h"
#include "world/generator.h"
#include "world/parallax.h"

namespace ember {
namespace {

class GeneratorDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(11);
    SetAssetRoot(std::string(EMBER_SOURCE_DIR) + "/tests/world/data");
  }
  void TearDown() override { SetAssetRoot({}); }
  Engine engine;
};

TEST_F(GeneratorDataTest, SceneBuildsTheStripWithAFittingBranchAndLimitedLayers) {
  ASSERT_NE(SceneManager::LoadScene("WorldFixture"), kNoScene);
  engine.RunFrames(1);
  auto* g = engine.FindObjectOfType<Generator>();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Sections.size(), 2u);
  EXPECT_EQ(g->Sections[0].Start, 0);  // sorted before the first frame

  std::vector<std::string> names;
  for (const auto& c : g->CurrentChunks()) names.push_back(c->gameObject()->name);
  // The second section's first chunk: the one branch whose marker stays within the band.
  ASSERT_EQ(names, (std::vector<std::string>{"Hall", "StairsUp"}));
  ChunkDescription* stairs = g->CurrentChunks()[1].Get();
  EXPECT_EQ(stairs->GetLeftPosition(), 10);
  EXPECT_EQ(g->CurrentLeft(), 22);
  // The copy's markers are its own.
  ASSERT_EQ(stairs->lanes.size(), 1u);
  EXPECT_TRUE(stairs->lanes[0]->transform().IsChildOf(stairs->transform()));

  // The chunk's desk shows one of its three looks.
  Transform* desk = g->CurrentChunks()[0]->transform().Find("Desk");
  ASSERT_NE(desk, nullptr);
  int shown = 0;
  for (Transform* look : desk->children()) shown += look->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);

  // Both sections' backgrounds live, their layers bounded by the sections' first chunks.
  ASSERT_EQ(g->CurrentBackgrounds().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    GameObject* background = g->Backgrounds()[static_cast<std::size_t>(i)].Get();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->transform().position().z, 0);
    auto layers = background->GetComponentsInChildren<Parallax>();
    ASSERT_EQ(layers.size(), 2u);
    for (Parallax* layer : layers) {
      EXPECT_TRUE(layer->LimitLeft);
      EXPECT_EQ(layer->Left, i == 0 ? 0 : 10);
      EXPECT_EQ(layer->LimitRight, i == 0);
      if (i == 0) {
        EXPECT_EQ(layer->Right, 10);
      }
    }
  }
}

}  // namespace
}  // namespace ember
