// Extruded shadow meshes: the vertex and index layout, the depth clamps, degenerate outlines,
// and Setup's sprite path (shared by name), collider path, baked meshes and the child it makes.
#include "platform/graphics/extrude_sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace ember {
namespace {

// Runs counter-clockwise and does not repeat its first point; the edge from the last point back to
// the first is implied and gets a wall too.
const std::vector<Vector2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// Logged when the sprite path builds a mesh while running. The tests count this line to tell a
// fresh build from a cached, baked or collider mesh.
constexpr const char* kRuntimeBuildLine = "Created mesh in runtime. We dont want to do that!";

TEST(ExtrudeSpriteMeshTest, UnitSquareGivesTwoRingsTwoCapsAndFourWalls) {
  std::unique_ptr<Mesh> mesh;
  // The front distance of 0.01 lies behind zero, so it is clamped and the front ring is expected
  // at z 0.
  ExtrudeSprite::CreateMesh(kUnitSquare, mesh, 0.01f, 0.5f);
  ASSERT_TRUE(mesh);
  const std::vector<Vector3> vertices{{0, 0, 0},    {1, 0, 0},    {1, 1, 0},    {0, 1, 0},
                                      {0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}};
  EXPECT_EQ(mesh->vertices(), vertices);
  // With n = 4 points, front point i has its back twin at i + 4. The back cap takes each front
  // triangle in reverse: 3, 2, 1 becomes 1, 2, 3 and then 5, 6, 7. The wall from i to its
  // neighbour j is i, j, i + 4, then j, j + 4, i + 4, so the last edge gives 3, 0, 7, 0, 4, 7.
  const std::vector<int> indices{
      3, 2, 1, 1, 0, 3,  // front cap
      5, 6, 7, 7, 4, 5,  // back cap, turned round
      0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6, 3, 0, 7, 0, 4, 7  // walls
  };
  EXPECT_EQ(mesh->triangles(), indices);
  EXPECT_TRUE(mesh->normals().empty());
  EXPECT_TRUE(mesh->uv().empty());
  EXPECT_TRUE(mesh->colors().empty());
  EXPECT_EQ(mesh->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(mesh->bounds().max(), Vector3(1, 1, 0.5f));
}

// The front depth is the smaller of its distance and zero, the back depth the larger. With 0 and
// -1 both rings land on z 0, which is a flat mesh and not an error.
TEST(ExtrudeSpriteMeshTest, FrontStaysAtOrBeforeZeroAndBackAtOrBehindIt) {
  struct Case {
    float front, back, expectedFront, expectedBack;
  };
  const Case cases[] = {
      {-0.2f, 0.5f, -0.2f, 0.5f},
      {0.3f, 0.5f, 0, 0.5f},
      {0, -1, 0, 0},
      {-0.1f, 2, -0.1f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "front " << c.front << " back " << c.back);
    std::unique_ptr<Mesh> mesh;
    ExtrudeSprite::CreateMesh(kUnitSquare, mesh, c.front, c.back);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(mesh->vertices()[static_cast<std::size_t>(i)].z, c.expectedFront);
      // The offset of 4 is the outline's point count, so it must change along with the outline
      // used here.
      EXPECT_FLOAT_EQ(mesh->vertices()[static_cast<std::size_t>(i + 4)].z, c.expectedBack);
    }
  }
}

TEST(ExtrudeSpriteMeshTest, OutlinesWithoutCapsStillGetTheirWalls) {
  struct Case {
    const char* name;
    std::vector<Vector2> outline;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one point", {{1, 1}}},
      {"two points", {{0, 0}, {1, 0}}},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Mesh> mesh;
    ExtrudeSprite::CreateMesh(c.outline, mesh, 0, 0.5f);
    const std::size_t n = c.outline.size();
    // Each point gives one vertex in both rings and starts one wall of two triangles, hence 2n
    // vertices and 6n indices. Even a single point gets a wall, from itself to itself, which has
    // no area but still uses existing vertices.
    EXPECT_EQ(mesh->vertices().size(), 2 * n);
    EXPECT_EQ(mesh->triangles().size(), 6 * n);  // walls only
    EXPECT_TRUE(mesh->HasValidTriangles());
  }
  std::unique_ptr<Mesh> segment;
  ExtrudeSprite::CreateMesh({{0, 0}, {1, 0}}, segment, 0, 0.5f);
  // Two points make two walls over the same segment, one from 0 to 1 and one for the closing edge
  // from 1 to 0, so they face opposite ways.
  EXPECT_EQ(segment->triangles(), (std::vector<int>{0, 1, 2, 1, 3, 2, 1, 0, 3, 0, 2, 3}));
}

TEST(ExtrudeSpriteMeshTest, BuildingIntoAnExistingMeshReplacesWhatItHeld) {
  auto mesh = Mesh::Create("kept");
  Mesh* original = mesh.get();
  // Planted so that leftovers show: building writes no normals, and this one must be gone
  // afterwards.
  mesh->SetNormals({{0, 0, 1}});
  ExtrudeSprite::CreateMesh(kUnitSquare, mesh, 0, 1);
  ExtrudeSprite::CreateMesh({{0, 0}, {2, 0}, {0, 2}}, mesh, 0, 1);
  // The mesh object itself is refilled, not swapped for a new one, so pointers to it held
  // elsewhere stay good.
  EXPECT_EQ(mesh.get(), original);
  EXPECT_EQ(mesh->vertices().size(), 6u);
  // One triangle for each cap and three walls of six indices: 24 in all, with nothing left of the
  // square's 36.
  EXPECT_EQ(mesh->triangles().size(), 3u + 3u + 18u);
  EXPECT_TRUE(mesh->normals().empty());
  EXPECT_EQ(mesh->bounds().max(), Vector3(2, 2, 1));
}

// Gives each test a fresh engine and builds sprites and objects for it. Mesh building waits for
// the first frame, so a test makes its object, adjusts it, starts the log capture and only then
// runs a frame.
class ExtrudeSpriteSetupTest : public ::testing::Test {
 protected:
  // Sprite names are unique per test: the mesh cache lives for the whole run.
  Sprite& MakeSprite(const std::string& suffix, bool withOutline = true) {
    const std::string name =
        std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
    // Each sprite sits in its own allocation, so the references handed out stay valid when the
    // vector grows.
    sprites.push_back(Sprite::Create(name, "sprites/box.svg", Rect{0, 0, 100, 100}));
    if (withOutline) sprites.back()->OverridePhysicsShape({kUnitSquare});
    return *sprites.back();
  }
  // An object that shows `sprite` (none when null) set to cast shadows, with an ExtrudeSprite.
  ExtrudeSprite& MakeObject(Sprite* sprite, const char* name = "Desk") {
    GameObject* go = GameObject::Create(name);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    // Both shadow settings start opposite to what the sprite path leaves behind (Off and true), so
    // a test can tell from them whether that path ran.
    renderer->shadowCastingMode = ShadowCastingMode::On;
    renderer->receiveShadows = false;
    // Setup must not run inside this call: tests still add a collider, move the front or assign a
    // mesh on the returned component before the first frame.
    return *go->AddComponent<ExtrudeSprite>();
  }
  static GameObject* ExtrudedChild(const ExtrudeSprite& e) {
    Transform* child = e.transform().Find("Extruded");
    return child ? child->gameObject() : nullptr;
  }
  // Find hands back a single child, which would hide duplicates, so this walks the children and
  // counts them.
  static int ExtrudedChildren(const ExtrudeSprite& e) {
    int count = 0;
    for (Transform* child : e.transform().children())
      if (child->gameObject()->name == "Extruded") ++count;
    return count;
  }

  // Declared before the engine and so destroyed after it: the renderers point at these sprites,
  // which must outlive the engine's objects.
  std::vector<std::unique_ptr<Sprite>> sprites;
  Engine engine;
};

TEST_F(ExtrudeSpriteSetupTest, SpriteGetsAnInvisibleShadowCasterChildBeforeItsFirstFrame) {
  Sprite& sprite = MakeSprite("");
  ExtrudeSprite& extrude = MakeObject(&sprite);
  // Away from the origin, so that a child placed by world instead of local position would be
  // noticed.
  extrude.transform().SetPosition({4, 2, 0});
  LogCapture log;
  engine.RunFrames(1);

  auto* renderer = extrude.gameObject()->GetComponent<SpriteRenderer>();
  // The flat sprite stops casting because the child now does it; with both on, the object would
  // cast two shadows.
  EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);
  EXPECT_TRUE(renderer->receiveShadows);
  ASSERT_TRUE(extrude.mesh);
  EXPECT_EQ(extrude.mesh->vertexCount(), 8);
  EXPECT_EQ(ExtrudeSprite::CachedMesh(sprite.name()), extrude.mesh.Get());
  EXPECT_EQ(log.lines(), std::vector<std::string>{kRuntimeBuildLine});

  GameObject* child = ExtrudedChild(extrude);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->transform().localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(child->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(child->transform().localRotation(), 0);
  EXPECT_EQ(child->transform().position(), Vector3(4, 2, 0));
  auto* filter = child->GetComponent<MeshFilter>();
  auto* shadow = child->GetComponent<MeshRenderer>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(filter->sharedMesh.Get(), extrude.mesh.Get());
  EXPECT_EQ(shadow->shadowCastingMode, ShadowCastingMode::ShadowsOnly);
  EXPECT_FALSE(shadow->receiveShadows);
  ASSERT_TRUE(shadow->sharedMaterial);
  EXPECT_EQ(shadow->sharedMaterial->name, "ShadowCaster");
}

TEST_F(ExtrudeSpriteSetupTest, SpritesOfOneNameShareOneMeshBuiltOnce) {
  Sprite& first = MakeSprite("");
  // Another sprite object under the same name (a second load of the same picture).
  sprites.push_back(Sprite::Create(first.name(), "sprites/box.svg", Rect{0, 0, 50, 50}));
  Sprite& second = *sprites.back();
  // A triangle would give six vertices where the square gives eight, but the outline is not
  // compared: the name alone picks the cached mesh, and whichever object is set up first decides
  // its shape.
  second.OverridePhysicsShape({{{0, 0}, {3, 0}, {0, 3}}});
  ExtrudeSprite& a = MakeObject(&first, "DeskA");
  ExtrudeSprite& b = MakeObject(&second, "DeskB");
  LogCapture log;
  engine.RunFrames(1);
  ASSERT_TRUE(a.mesh);
  EXPECT_EQ(a.mesh.Get(), b.mesh.Get());
  // A single line for two objects proves the second one found the mesh in the cache.
  EXPECT_EQ(log.lines(), std::vector<std::string>{kRuntimeBuildLine});
  EXPECT_EQ(ExtrudedChild(a)->GetComponent<MeshRenderer>()->sharedMaterial.Get(),
            ExtrudedChild(b)->GetComponent<MeshRenderer>()->sharedMaterial.Get());
}

TEST_F(ExtrudeSpriteSetupTest, NothingToExtrudeAttachesNothingAndSaysNothing) {
  Sprite& bare = MakeSprite("", /*withOutline=*/false);
  ExtrudeSprite& extrude = MakeObject(&bare);
  LogCapture log;
  engine.RunFrames(1);
  EXPECT_FALSE(extrude.mesh);
  EXPECT_EQ(ExtrudedChild(extrude), nullptr);
  EXPECT_TRUE(log.lines().empty());
  // A failed build leaves no entry under the name.
  EXPECT_EQ(ExtrudeSprite::CachedMesh(bare.name()), nullptr);
}

TEST_F(ExtrudeSpriteSetupTest, WithoutASpriteThePolygonColliderIsExtrudedUncached) {
  ExtrudeSprite& extrude = MakeObject(nullptr, "Shelf");
  auto* collider = extrude.gameObject()->AddComponent<PolygonCollider2D>();
  collider->SetPoints({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  extrude.frontDistance = -0.1f;
  LogCapture log;
  engine.RunFrames(1);
  ASSERT_TRUE(extrude.mesh);
  EXPECT_EQ(extrude.mesh->vertexCount(), 8);
  EXPECT_FLOAT_EQ(extrude.mesh->vertices()[0].z, -0.1f);
  // The third point of the collider at the front depth: the points are used as given, without
  // scaling or reordering.
  EXPECT_EQ(extrude.mesh->vertices()[2], Vector3(2, 1, -0.1f));
  EXPECT_TRUE(log.lines().empty());
  // The sprite renderer's own shadow settings belong to the sprite path only.
  auto* renderer = extrude.gameObject()->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::On);
  ASSERT_NE(ExtrudedChild(extrude), nullptr);
  EXPECT_EQ(ExtrudedChild(extrude)->GetComponent<MeshFilter>()->sharedMesh.Get(),
            extrude.mesh.Get());
}

TEST_F(ExtrudeSpriteSetupTest, BakedMeshSkipsTheSpritePathEntirely) {
  Sprite& sprite = MakeSprite("");
  std::unique_ptr<Mesh> baked;
  ExtrudeSprite::CreateMesh({{0, 0}, {1, 0}, {0, 1}}, baked, 0, 1);
  ExtrudeSprite& extrude = MakeObject(&sprite);
  // The component only refers to the mesh; the local pointer keeps owning it. Being set before the
  // first frame is what makes setup skip the build.
  extrude.mesh = baked.get();
  LogCapture log;
  engine.RunFrames(1);
  EXPECT_EQ(extrude.mesh.Get(), baked.get());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(ExtrudeSprite::CachedMesh(sprite.name()), nullptr);
  auto* renderer = extrude.gameObject()->GetComponent<SpriteRenderer>();
  EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::On);
  EXPECT_FALSE(renderer->receiveShadows);
  // Skipping the build does not skip the child, which still has to be made to show the baked mesh.
  EXPECT_EQ(ExtrudedChild(extrude)->GetComponent<MeshFilter>()->sharedMesh.Get(), baked.get());
}

TEST_F(ExtrudeSpriteSetupTest, SetupAgainReusesTheExtrudedChild) {
  Sprite& sprite = MakeSprite("");
  ExtrudeSprite& extrude = MakeObject(&sprite);
  engine.RunFrames(1);
  // The frame already ran setup once, so these are the second and third runs. Each must find the
  // child by name and reuse its components instead of adding more.
  extrude.Setup();
  extrude.Setup();
  EXPECT_EQ(ExtrudedChildren(extrude), 1);
  EXPECT_EQ(ExtrudedChild(extrude)->GetComponents<MeshRenderer>().size(), 1u);
  EXPECT_EQ(ExtrudedChild(extrude)->GetComponents<MeshFilter>().size(), 1u);
}

TEST_F(ExtrudeSpriteSetupTest, ChildIsMadeInItsParentsScene) {
  Sprite& sprite = MakeSprite("");
  SceneId level = engine.CreateScene("Generator");
  engine.SetActiveScene(level);
  ExtrudeSprite& extrude = MakeObject(&sprite);
  // Switched away before the frame runs, so a child made simply in the active scene would land in
  // the wrong one.
  engine.SetActiveScene(1);
  engine.RunFrames(1);
  EXPECT_EQ(ExtrudedChild(extrude)->scene(), level);
  // Placing the child elsewhere must not leave the active scene changed.
  EXPECT_EQ(engine.activeScene(), 1);
}

// The result is true only when this call made a mesh. An object that already has one is refused
// with a message, and one without a sprite fails silently. The name FanBlade adds a closing line
// with the outcome, whether it worked or not.
TEST_F(ExtrudeSpriteSetupTest, EditorSetupBakesAMeshFromTheSpriteAndSaysHowItWent) {
  struct Case {
    const char* name;
    const char* objectName;
    bool withSprite, withOutline, preset;
    bool result;
    std::vector<std::string> lines;  // "%s" stands for the sprite's text form
  };
  const Case cases[] = {
      {"bakes", "Desk", true, true, false, true, {"CreateMeshFromSprite %s"}},
      {"fan blade",
       "FanBlade",
       true,
       true,
       false,
       true,
       {"CreateMeshFromSprite %s", "********************* >> FanBlade SAVE: True"}},
      {"no outline",
       "FanBlade",
       true,
       false,
       false,
       false,
       {"CreateMeshFromSprite %s", "Failed to create mesh from sprite %s",
        "********************* >> FanBlade SAVE: False"}},
      {"no sprite", "Desk", false, false, false, false, {}},
      {"already baked", "Desk", true, true, true, false, {"Has mesh already "}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The running number keeps sprite names apart between rows, since they all share this test's
    // name. Rows without a sprite do not use one up.
    Sprite* sprite = c.withSprite ? &MakeSprite(std::to_string(index++), c.withOutline) : nullptr;
    GameObject* node = GameObject::CreateTemplate(c.objectName);
    auto* renderer = node->AddComponent<SpriteRenderer>();
    renderer->sprite = sprite;
    auto* extrude = node->AddComponent<ExtrudeSprite>();
    std::unique_ptr<Mesh> preset;
    if (c.preset) {
      ExtrudeSprite::CreateMesh(kUnitSquare, preset, 0, 1);
      extrude->mesh = preset.get();
    }
    LogCapture log;
    EXPECT_EQ(extrude->EditorSetup(node), c.result);
    std::vector<std::string> expected;
    for (std::string line : c.lines) {
      // Only rows that have a sprite contain the placeholder, so the null sprite of the other rows
      // is not touched here.
      if (auto at = line.find("%s"); at != std::string::npos)
        line.replace(at, 2, sprite->ToString());
      expected.push_back(line);
    }
    EXPECT_EQ(log.lines(), expected);
    if (c.result) {
      ASSERT_TRUE(extrude->mesh);
      EXPECT_EQ(extrude->mesh->vertexCount(), 8);
      EXPECT_EQ(ExtrudeSprite::CachedMesh(sprite->name()), nullptr);  // baked, not cached
    }
  }
}

TEST_F(ExtrudeSpriteSetupTest, CopiesOfABakedTemplateShowTheBakedMesh) {
  Sprite& sprite = MakeSprite("");
  GameObject* node = GameObject::CreateTemplate("Chair");
  node->AddComponent<SpriteRenderer>()->sprite = &sprite;
  auto* extrude = node->AddComponent<ExtrudeSprite>();
  ASSERT_TRUE(extrude->EditorSetup(node));
  // Started after the bake, whose own message would otherwise be counted against the copy.
  LogCapture log;
  GameObject* copy = Instantiate(*node);
  engine.RunFrames(1);
  auto* copied = copy->GetComponent<ExtrudeSprite>();
  // The copy refers to the very same mesh, not to a duplicate, so whoever owns the baked mesh must
  // keep it alive for all copies.
  EXPECT_EQ(copied->mesh.Get(), extrude->mesh.Get());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(ExtrudedChild(*copied)->GetComponent<MeshFilter>()->sharedMesh.Get(),
            extrude->mesh.Get());
}

}  // namespace
}  // namespace ember
