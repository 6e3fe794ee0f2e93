// Particle systems on screen: every live particle a square of its size and colour (times the
// renderer's colour and material) where the particle is, one draw per system, in the draw order
// with the sprites.
#include "platform/render/particle_system_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

class ParticleRendererTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    RenderSettings::SetLightingEnabled(false);
    system_ = &Surface(100, 100);
    AddCamera({0, 0, -10}, 1, {0.5f, 0.5f, 0.5f, 1});  // two units across, 50 pixels to the unit
  }
  // A silent effect at `position` whose particles stand still where they are emitted.
  ParticleSystemRenderer* AddEffect(Vector3 position, Color color, float size = 0.4f) {
    GameObject* go = GameObject::Create("Effect");
    go->SetActive(false);
    go->transform().SetPosition(position);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startLifetime = 10;
    ps->startSize = size;
    ps->startColor = color;
    ps->shapeAngle = 0;
    auto* r = go->AddComponent<ParticleSystemRenderer>();
    go->SetActive(true);
    return r;
  }
  ParticleSystem& Particles(ParticleSystemRenderer* r) {
    return *r->gameObject()->GetComponent<ParticleSystem>();
  }
  int DrawCalls() {
    DrawOnce();
    return system_->stats().drawCalls;
  }

  RenderSystem* system_ = nullptr;
};

TEST_F(ParticleRendererTest, ParticlesDrawWhereTheyAreInOneDraw) {
  ParticleSystemRenderer* r = AddEffect({0.5f, 0, 0}, {1, 0, 0, 1});
  EXPECT_EQ(DrawCalls(), 0) << "no particle yet, nothing to draw";
  Particles(r).Emit(3);
  EXPECT_EQ(DrawCalls(), 1);
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(75, 42), {1, 0, 0}));  // 0.4 units across: 20 pixels
  EXPECT_TRUE(ColorNear(Pixel(75, 35), {0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(ColorNear(Pixel(25, 50), {0.5f, 0.5f, 0.5f}));

  // Moving particles are drawn where they have flown to.
  ParticleSystem& ps = Particles(r);
  ps.Clear();
  ps.startSpeed = 1;  // straight up
  ps.Emit(1);
  engine_->RunFor(0.5);
  EXPECT_TRUE(ColorNear(Pixel(75, 25), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {0.5f, 0.5f, 0.5f}));
}

TEST_F(ParticleRendererTest, WorldSpaceParticlesStayBehindWhenTheEffectMoves) {
  ParticleSystemRenderer* r = AddEffect({-0.5f, 0, 0}, {0, 0, 1, 1});
  Particles(r).simulationSpace = ParticleSimulationSpace::World;
  Particles(r).Emit(1);
  r->transform().SetPosition({0.5f, 0, 0});
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(25, 50), {0, 0, 1}));
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {0.5f, 0.5f, 0.5f}));
}

TEST_F(ParticleRendererTest, ColourIsTheParticlesTimesTheRenderersAndTheMaterials) {
  ParticleSystemRenderer* r = AddEffect({0, 0, 0}, {1, 1, 0.5f, 1});
  r->color = {1, 0.5f, 1, 1};
  auto tint = Material::Create("Tint");
  tint->SetColor({1, 1, 0.5f, 1});
  r->sharedMaterial = tint.get();
  Particles(r).Emit(1);
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(50, 50), {1, 0.5f, 0.25f}));
  // An additive material adds the particle to what is behind it.
  tint->SetColor(Color::white());
  tint->SetBlendMode(BlendMode::Additive);
  r->color = {1, 0, 0, 1};
  Camera::main()->backgroundColor = {0, 0, 0.5f, 1};
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(50, 50), {1, 0, 0.5f}));
}

TEST_F(ParticleRendererTest, AFadedParticleLetsTheBackgroundThrough) {
  ParticleSystemRenderer* r = AddEffect({0, 0, 0}, {1, 1, 1, 1});
  Particles(r).colorOverLifetimeEnd = {1, 1, 1, 0};  // fades out over its life
  Particles(r).startLifetime = 2;
  Particles(r).Emit(1);
  Camera::main()->backgroundColor = {0, 0, 0, 1};
  engine_->RunFor(1.0);  // half its life: half transparent
  EXPECT_TRUE(ColorNear(Pixel(50, 50), {0.5f, 0.5f, 0.5f}, 0.05f));
}

TEST_F(ParticleRendererTest, ASpriteShowsOnEveryParticle) {
  // The picture's left half is red, its right half blue.
  sprites_.push_back(
      Sprite::Create("redblue", "sprites/RedBlue.png", Rect{0, 0, 8, 8}, {0.5f, 0.5f}, 8));
  ParticleSystemRenderer* r = AddEffect({-0.5f, 0, 0}, Color::white(), 0.8f);
  r->sprite = sprites_.back().get();
  Particles(r).Emit(1);
  EXPECT_EQ(DrawCalls(), 1);
  EXPECT_TRUE(ColorNear(Pixel(18, 50), {1, 0, 0}));
  EXPECT_TRUE(ColorNear(Pixel(32, 50), {0, 0, 1}));
}

TEST_F(ParticleRendererTest, EachSystemIsOneDrawInTheOrderOfTheSprites) {
  Sprite* square = MakeSprite("square", "sprites/Square.svg");  // one unit across
  SpriteRenderer* under = AddSprite(square, {-0.5f, 0, 0}, {0, 1, 0, 1});
  SpriteRenderer* over = AddSprite(square, {0.5f, 0, 0}, {0, 1, 0, 1});
  over->sortingOrder = 2;
  ParticleSystemRenderer* left = AddEffect({-0.5f, 0, 0}, {1, 0, 0, 1});
  ParticleSystemRenderer* right = AddEffect({0.5f, 0, 0}, {1, 0, 0, 1});
  left->sortingOrder = right->sortingOrder = 1;
  Particles(left).Emit(5);
  Particles(right).Emit(5);
  // Sprite, both effects, sprite: the two effects are separate draws even side by side.
  EXPECT_EQ(DrawCalls(), 4);
  EXPECT_TRUE(ColorNear(Pixel(25, 50), {1, 0, 0})) << "over the sprite below them";
  EXPECT_TRUE(ColorNear(Pixel(75, 50), {0, 1, 0})) << "under the sprite above them";
  under->sortingOrder = 3;
  DrawOnce();
  EXPECT_TRUE(ColorNear(Pixel(25, 50), {0, 1, 0}));
  // Out of view, an effect draws nothing.
  left->transform().SetPosition({0, 30, 0});
  right->transform().SetPosition({0, -30, 0});
  EXPECT_EQ(DrawCalls(), 2);
}

}  // namespace
}  // namespace ember::test
