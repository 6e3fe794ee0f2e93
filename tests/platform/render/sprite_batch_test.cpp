// Sprite batching: neighbours in the draw order that share a picture and a blend mode go out as
// one draw, anything else between them splits the batch, and the picture is the same as when
// every sprite is drawn on its own. The offscreen surface draws with the software renderer, which
// batches only turned sprites unless told otherwise; most cases here batch everything, as the
// GPU renderers do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

class SpriteBatchTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RenderSettings::SetLightingEnabled(false);  // only the painter's draws are counted
    system_ = &Surface(100, 100);
    system_->SetSpriteBatching(SpriteBatching::On);
    AddCamera({0, 0, -10}, 1);                             // two units across
    square_ = MakeSprite("square", "sprites/Square.svg");  // one unit: 50 pixels
    badge_ = MakeSprite("badge", "sprites/Badge.svg");
    additive_ = Material::Create("Glow");
    additive_->SetBlendMode(BlendMode::Additive);
  }
  int DrawCalls() {
    DrawOnce();
    return system_->stats().drawCalls;
  }
  std::vector<Color> Picture() {
    std::vector<Color> pixels;
    for (int y = 0; y < surface_->height(); ++y)
      for (int x = 0; x < surface_->width(); ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }

  RenderSystem* system_ = nullptr;
  Sprite* square_ = nullptr;
  Sprite* badge_ = nullptr;
  std::unique_ptr<Material> additive_;
};

TEST_F(SpriteBatchTest, ManySpritesOfOnePictureAreOneDraw) {
  for (int i = 0; i < 40; ++i)
    AddSprite(square_, {-0.9f + 0.045f * static_cast<float>(i), 0.02f * static_cast<float>(i), 0},
              {1, 0.5f, 0, 0.8f});
  EXPECT_EQ(DrawCalls(), 1);
  EXPECT_EQ(system_->stats().renderers, 40);
  system_->SetSpriteBatching(SpriteBatching::Off);
  EXPECT_EQ(DrawCalls(), 40);
}

TEST_F(SpriteBatchTest, TheSoftwareRendererCopiesUprightSpritesAndBatchesTurnedOnes) {
  engine_.reset();
  engine_ = std::make_unique<Engine>();
  system_ = &Surface(100, 100);
  EXPECT_EQ(system_->spriteBatching(), SpriteBatching::TurnedOnly);
  AddCamera({0, 0, -10}, 1);
  for (int i = 0; i < 10; ++i) AddSprite(square_, {-0.5f + 0.1f * static_cast<float>(i), 0, 0});
  EXPECT_EQ(DrawCalls(), 10);
  for (int i = 0; i < 10; ++i)
    AddSprite(square_, {-0.5f + 0.1f * static_cast<float>(i), 0.3f, 0})
        ->transform()
        .SetRotation(10.f * static_cast<float>(i + 1));
  EXPECT_EQ(DrawCalls(), 11) << "the turned ones follow the upright ones in one batch";
}

// Sprites given as (picture, order, additive), drawn in that order.
struct Queued {
  bool badge;
  int order;
  bool additive = false;
};
struct BatchCase {
  const char* what;
  std::vector<Queued> sprites;
  int drawCalls;
};

TEST_F(SpriteBatchTest, APictureOrBlendChangeInTheDrawOrderStartsANewDraw) {
  const BatchCase cases[] = {
      {"one picture over two orders", {{false, 0}, {false, 0}, {false, 1}, {false, 1}}, 1},
      {"two pictures, each together", {{false, 0}, {false, 0}, {true, 1}, {true, 1}}, 2},
      {"two pictures taking turns", {{false, 0}, {true, 1}, {false, 2}, {true, 3}}, 4},
      {"one picture, blend changes", {{false, 0}, {false, 1, true}, {false, 2, true}}, 2},
      {"additive between alpha", {{false, 0}, {false, 1, true}, {false, 2}}, 3},
  };
  for (const BatchCase& c : cases) {
    engine_.reset();  // a fresh scene for every case
    engine_ = std::make_unique<Engine>();
    system_ = &Surface(100, 100);
    system_->SetSpriteBatching(SpriteBatching::On);
    AddCamera({0, 0, -10}, 1);
    float x = -0.8f;
    for (const Queued& run : c.sprites) {
      SpriteRenderer* r = AddSprite(run.badge ? badge_ : square_, {x, 0, 0});
      r->sortingOrder = run.order;
      if (run.additive) r->sharedMaterial = additive_.get();
      x += 0.4f;
    }
    EXPECT_EQ(DrawCalls(), c.drawCalls) << c.what;
  }
}

TEST_F(SpriteBatchTest, AMeshBetweenSpritesKeepsItsPlaceInTheOrder) {
  AddSprite(square_, {0, 0, 0}, {1, 0, 0, 1});
  Mesh* quad = MakeMesh({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}},
                        {0, 1, 2, 0, 2, 3}, std::vector<Color>(4, Color{0, 1, 0, 1}));
  AddMesh(quad, {0.25f, 0, 0})->sortingOrder = 1;
  SpriteRenderer* front = AddSprite(square_, {0.5f, 0, 0}, {0, 0, 1, 1});
  front->sortingOrder = 2;
  EXPECT_EQ(DrawCalls(), 3) << "the mesh splits the sprites into two draws";
  // Left to right: the red sprite, the green mesh over it, the blue sprite over the mesh.
  EXPECT_TRUE(ColorNear(Pixel(30, 50), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(44, 50), {0, 1, 0}));
  EXPECT_TRUE(ColorNear(Pixel(70, 50), {0, 0, 1}));
}

TEST_F(SpriteBatchTest, SpritesOutOfViewAreLeftOutOfTheBatch) {
  AddSprite(square_, {-0.5f, 0, 0});
  AddSprite(square_, {30, 0, 0});
  AddSprite(badge_, {0, 30, 0})->sortingOrder = 1;  // would split the batch if it were drawn
  AddSprite(square_, {0.5f, 0, 0})->sortingOrder = 2;
  EXPECT_EQ(DrawCalls(), 1);
}

TEST_F(SpriteBatchTest, SizesAStepApartShareTheOpenBatchsPicture) {
  // Flames that wobble around a rasterisation step would otherwise take turns between two
  // pictures of one file.
  for (int i = 0; i < 6; ++i) {
    SpriteRenderer* r = AddSprite(square_, {-0.75f + 0.3f * static_cast<float>(i), 0, 0});
    float s = i % 2 == 0 ? 0.95f : 1.1f;
    r->transform().SetLocalScale({s, s, 1});
  }
  EXPECT_EQ(DrawCalls(), 1);
  // Twice the size is a picture of its own.
  AddSprite(square_, {0, 0.5f, 0})->transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(DrawCalls(), 2);
}

TEST_F(SpriteBatchTest, BatchedSpritesLookAsWhenDrawnOneByOne) {
  // Overlapping, half-transparent, turned, flipped and mirrored sprites of two pictures. Edges
  // lie on whole pixels (64 to the unit), where the software renderer's copies and triangles
  // agree.
  engine_.reset();
  engine_ = std::make_unique<Engine>();
  system_ = &Surface(128, 128);
  AddCamera({0, 0, -10}, 1);
  const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.7f}, {1, 1, 0, 0.6f}};
  const float heights[] = {-26, 6, 19, -13, 32};
  for (int i = 0; i < 12; ++i) {
    Vector3 at{(-44.f + 8.f * static_cast<float>(i)) / 64, heights[i % 5] / 64, 0};
    SpriteRenderer* r = AddSprite(i % 3 == 0 ? badge_ : square_, at, colors[i % 4]);
    r->sortingOrder = i / 3;  // the badges sit at the start of each order
    if (i == 1 || i == 4 || i == 5 || i == 10)
      r->transform().SetRotation(25.f * static_cast<float>(i));
    if (i % 5 == 2) r->flipX = true;
    if (i == 7) r->transform().SetLocalScale({-1, 1, 1});
  }
  system_->SetSpriteBatching(SpriteBatching::Off);
  EXPECT_EQ(DrawCalls(), 12);
  std::vector<Color> oneByOne = Picture();
  for (SpriteBatching batching : {SpriteBatching::TurnedOnly, SpriteBatching::On}) {
    system_->SetSpriteBatching(batching);
    EXPECT_LT(DrawCalls(), 12);
    std::vector<Color> batched = Picture();
    int off = 0;
    for (std::size_t i = 0; i < oneByOne.size(); ++i)
      off += ColorNear(batched[i], oneByOne[i], 1.5f / 255) ? 0 : 1;
    EXPECT_EQ(off, 0) << static_cast<int>(batching);
  }
}

TEST_F(SpriteBatchTest, UprightSpritesSideBySideLeaveNoGap) {
  // Floor tiles one unit wide at places that are not whole in binary: the copy of each must
  // reach the next one, not stop a pixel short.
  system_->SetSpriteBatching(SpriteBatching::TurnedOnly);
  for (float x : {-0.9f, 0.1f, 1.1f}) AddSprite(square_, {x, 0.1f, 0}, {1, 1, 1, 1});
  DrawOnce();
  for (int x = 0; x < 100; ++x) EXPECT_GT(Pixel(x, 50).r, 0.9f) << "column " << x;
  for (int y = 21; y < 70; ++y) EXPECT_GT(Pixel(50, y).r, 0.9f) << "row " << y;
}

}  // namespace
}  // namespace ember::test
