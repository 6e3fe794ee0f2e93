/*
 * Runs small scenes through a real engine and reads the drawn pixels back. The engine exists as
 * soon as the fixture is constructed, before SetUp points asset loading at the test pictures.
 * Surface has to come before DrawOnce and Pixel, because it creates the picture and hands its
 * renderer to a render system in the engine. The Add helpers put objects into the scene, DrawOnce
 * runs a single frame and Pixel looks at the result. The fixture owns the sprites and meshes,
 * while the scene's components receive plain pointers to them.
 */
#pragma once
// A small offscreen scene for drawing tests: an engine, a software-rendered surface, the render
// system and helpers that place cameras, sprites, meshes and lights. Pictures come from
// tests/platform/render/data/.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace ember::test {

inline std::string RenderTestData() {
  return std::string(EMBER_SOURCE_DIR) + "/tests/platform/render/data";
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override { SetAssetRoot(RenderTestData()); }
  void TearDown() override {
    // The engine goes first because its render system was given the surface's renderer. Left to
    // member destruction, the order would be the reverse: engine_ is declared first and would die
    // last.
    engine_.reset();
    surface_.reset();
    SetAssetRoot({});
  }

  // Makes the surface and the render system (one per test).
  RenderSystem& Surface(int w, int h) {
    Result<std::unique_ptr<OffscreenSurface>> made = OffscreenSurface::Create(w, h);
    EXPECT_TRUE(made) << made.error();
    // This frees an earlier surface, so a test that builds a second scene must reset the engine
    // before calling Surface again.
    if (made) surface_ = std::move(*made);
    return *engine_->AddSystem<RenderSystem>(surface_->renderer());
  }
  Camera* AddCamera(Vector3 position, float size, Color background = {0, 0, 0, 1}) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(position);
    auto* cam = go->AddComponent<Camera>();
    // Half the height of the view in world units: size 1 on a 100x100 surface shows two units, 50
    // pixels to the unit, so x = 0.5 lands on column 75.
    cam->orthographicSize = size;
    cam->backgroundColor = background;
    return cam;
  }
  Sprite* MakeSprite(const std::string& name, const std::string& texture, float ppu = 100) {
    // The rect is 100 pixels square with its pivot in the middle, so the default ppu makes a
    // sprite one unit wide and 200 makes it half a unit.
    sprites_.push_back(Sprite::Create(name, texture, Rect{0, 0, 100, 100}, {0.5f, 0.5f}, ppu));
    // The pointer stays good when sprites_ grows, since the vector moves the unique_ptrs and not
    // the sprites.
    return sprites_.back().get();
  }
  SpriteRenderer* AddSprite(Sprite* sprite, Vector3 position, Color color = Color::white()) {
    GameObject* go = GameObject::Create(sprite->name());
    go->transform().SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    return r;
  }
  Mesh* MakeMesh(std::vector<Vector3> vertices, std::vector<int> triangles,
                 std::vector<Color> colors = {}) {
    meshes_.push_back(Mesh::Create("mesh"));
    Mesh* m = meshes_.back().get();
    m->SetVertices(std::move(vertices));
    m->SetTriangles(std::move(triangles));
    // Without colours from the caller this passes an empty list.
    m->SetColors(std::move(colors));
    return m;
  }
  MeshRenderer* AddMesh(Mesh* mesh, Vector3 position, bool shadowsOnly = false) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform().SetPosition(position);
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    if (shadowsOnly) r->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    return r;
  }
  Light* AddLight(Vector3 position, Color color, float range, float intensity = 1,
                  LightShadows shadows = LightShadows::None) {
    GameObject* go = GameObject::Create("Light");
    go->transform().SetPosition(position);
    auto* l = go->AddComponent<Light>();
    l->color = color;
    l->range = range;
    l->intensity = intensity;
    l->shadows = shadows;
    return l;
  }
  Color Pixel(int x, int y) { return surface_->PixelAt(x, y); }
  void DrawOnce() { engine_->RunFrames(1); }

  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
  std::unique_ptr<OffscreenSurface> surface_;
  std::vector<std::unique_ptr<Sprite>> sprites_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
};

// Channels within `tolerance` of each other (0..1).
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 0.03f) {
  // The worst of the three colour channels decides; alpha is not compared. The default tolerance
  // of 0.03 is about 7 steps of 255.
  float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                      std::fabs(actual.b - expected.b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace ember::test
