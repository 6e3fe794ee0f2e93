// The flame visual's flicker: it loops through its frames at its frame rate, sways its scale and
// alpha around their rest values without ever strobing, and every copy runs at its own phase
// without touching the shared random generator.
#include "fire/fire_flicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/render/sprite_renderer.h"

namespace ember {
namespace {

class FireFlickerTest : public ::testing::Test {
 protected:
  FireFlickerTest() {
    for (const char* name : {"Flame1", "Flame2", "Flame3"})
      frames.push_back(Sprite::Create(name, "sprites/Flame.svg", Rect{0, 0, 64, 64}));
  }
  FireFlicker* MakeFlame(Color color = {1, 0.6f, 0.2f, 0.8f}) {
    GameObject* go = GameObject::Create("Fire");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->color = color;
    auto* f = go->AddComponent<FireFlicker>();
    for (auto& s : frames) f->Sprites.push_back(s.get());
    return f;
  }
  int FrameOf(FireFlicker* f) {
    Sprite* s = f->gameObject()->GetComponent<SpriteRenderer>()->sprite.Get();
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (frames[i].get() == s) return static_cast<int>(i);
    return -1;
  }
  float ScaleOf(FireFlicker* f) { return f->transform().localScale().x; }
  float AlphaOf(FireFlicker* f) { return f->gameObject()->GetComponent<SpriteRenderer>()->color.a; }
  // Sign changes of the steps between neighbouring samples: how often the value turns round.
  static int Turns(const std::vector<float>& v) {
    int turns = 0;
    float last = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
      float step = v[i] - v[i - 1];
      if (step == 0) continue;
      if (last != 0 && (step > 0) != (last > 0)) ++turns;
      last = step;
    }
    return turns;
  }

  Engine engine;
  std::vector<std::unique_ptr<Sprite>> frames;
};

TEST_F(FireFlickerTest, LoopsThroughItsFramesAndSwaysAroundItsRestValues) {
  FireFlicker* f = MakeFlame();
  std::vector<int> shown;
  std::vector<float> scales, alphas;
  for (int i = 0; i < 150; ++i) {  // 3 s of 50 frames a second
    engine.RunFrames(1);
    shown.push_back(FrameOf(f));
    scales.push_back(ScaleOf(f));
    alphas.push_back(AlphaOf(f));
  }
  // Every change moves to the next frame of the loop.
  int changes = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    ASSERT_GE(shown[i], 0);
    if (shown[i] == shown[i - 1]) continue;
    ++changes;
    EXPECT_EQ(shown[i], (shown[i - 1] + 1) % 3);
  }
  EXPECT_NEAR(changes, 30, 1) << "ten frames a second";
  auto [minScale, maxScale] = std::minmax_element(scales.begin(), scales.end());
  EXPECT_GE(*minScale, 0.88f - 1e-4f);
  EXPECT_LE(*maxScale, 1.12f + 1e-4f);
  EXPECT_GT(*maxScale - *minScale, 0.15f) << "the scale sways most of its range";
  auto [minAlpha, maxAlpha] = std::minmax_element(alphas.begin(), alphas.end());
  EXPECT_GE(*minAlpha, 0.8f * 0.85f - 1e-4f);
  EXPECT_LE(*maxAlpha, 0.8f + 1e-4f) << "the alpha only dips below the renderer's own";
  EXPECT_GT(*maxAlpha - *minAlpha, 0.08f);
}

TEST_F(FireFlickerTest, NothingChangesFasterThanTheFrameRate) {
  struct Case {
    float framesPerSecond;
    double renderStep;
  };
  for (Case c : {Case{10, 0.02}, Case{10, 1.0 / 120}, Case{4, 0.02}}) {
    FireFlicker* f = MakeFlame();
    f->FramesPerSecond = c.framesPerSecond;
    std::vector<float> scales, alphas;
    int changes = 0, last = -2;
    const int steps = static_cast<int>(4 / c.renderStep);  // 4 s
    for (int i = 0; i < steps; ++i) {
      engine.RunFrames(1, c.renderStep);
      scales.push_back(ScaleOf(f));
      alphas.push_back(AlphaOf(f));
      changes += FrameOf(f) != last ? 1 : 0;
      last = FrameOf(f);
    }
    const float most = 4 * c.framesPerSecond + 1;
    EXPECT_LE(changes, most) << c.framesPerSecond;
    // A swing turns round twice; each takes several frames of the loop.
    EXPECT_LE(Turns(scales), 2 * most / FireFlicker::kScaleSwingFrames + 2) << c.framesPerSecond;
    EXPECT_LE(Turns(alphas), 2 * most / FireFlicker::kAlphaSwingFrames + 2) << c.framesPerSecond;
    EXPECT_GE(Turns(scales), 2) << "it does sway";
    Destroy(f->gameObject());
  }
}

TEST_F(FireFlickerTest, CopiesRunOutOfPhaseWithoutDrawingRandomNumbers) {
  Random::InitState(42);
  Random::State before = Random::state();
  FireFlicker* a = MakeFlame();
  FireFlicker* b = MakeFlame();
  EXPECT_GT(std::fabs(a->Phase() - b->Phase()), 0.1f);
  int sameFrame = 0, sameScale = 0;
  for (int i = 0; i < 100; ++i) {
    engine.RunFrames(1);
    sameFrame += FrameOf(a) == FrameOf(b) ? 1 : 0;
    sameScale += std::fabs(ScaleOf(a) - ScaleOf(b)) < 0.005f ? 1 : 0;
  }
  // Three frames cannot all differ, but the two never run in step.
  EXPECT_LT(sameFrame, 80) << a->Phase() << " " << b->Phase();
  EXPECT_LT(sameScale, 20);
  Random::State after = Random::state();
  EXPECT_TRUE(std::equal(std::begin(before.s), std::end(before.s), std::begin(after.s)));
}

TEST_F(FireFlickerTest, AScaleOrColourSetFromOutsideBecomesTheRestValue) {
  FireFlicker* f = MakeFlame({1, 1, 1, 1});
  engine.RunFrames(3);
  // The fire grid could size its visual to the tile, or fade it.
  f->transform().SetLocalScale({2, 2, 1});
  f->gameObject()->GetComponent<SpriteRenderer>()->color.a = 0.5f;
  float lo = 10, hi = 0, alphaHi = 0;
  for (int i = 0; i < 100; ++i) {
    engine.RunFrames(1);
    lo = std::min(lo, ScaleOf(f));
    hi = std::max(hi, ScaleOf(f));
    alphaHi = std::max(alphaHi, AlphaOf(f));
  }
  EXPECT_GE(lo, 2 * 0.88f - 1e-3f);
  EXPECT_LE(hi, 2 * 1.12f + 1e-3f);
  EXPECT_GT(hi - lo, 0.3f);
  EXPECT_LE(alphaHi, 0.5f + 1e-4f);
  EXPECT_EQ(f->transform().localScale().z, 1);
}

TEST_F(FireFlickerTest, ACopyBackFromThePoolShowsItsPresentFrameAtOnce) {
  FireFlicker* f = MakeFlame();
  engine.RunFrames(2);
  f->gameObject()->SetActive(false);
  engine.RunFor(0.15);  // one or two frames of the loop later
  int before = FrameOf(f);
  f->gameObject()->SetActive(true);
  EXPECT_NE(FrameOf(f), before);
}

// A frame rate beyond any integer count of frames, as a bad data file may give it, still shows
// one of the frames.
TEST_F(FireFlickerTest, AHugeFrameRateStillShowsAFrame) {
  for (float rate : {1e30f, 3.4e38f}) {
    FireFlicker* f = MakeFlame();
    f->FramesPerSecond = rate;
    for (int i = 0; i < 10; ++i) {
      engine.RunFrames(1);
      EXPECT_GE(FrameOf(f), 0) << rate;
    }
  }
}

}  // namespace
}  // namespace ember
