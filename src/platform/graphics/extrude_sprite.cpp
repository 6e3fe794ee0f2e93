#include "platform/graphics/extrude_sprite.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/graphics/triangulator.h"
#include "platform/physics/collider2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scenes/resources.h"

namespace ember {

namespace {

constexpr const char* kChildName = "Extruded";
constexpr const char* kShadowMaterialName = "ShadowCaster";

// Meshes built from sprites at run time, by sprite name; kept for the whole run.
std::unordered_map<std::string, std::unique_ptr<Mesh>>& ShadowMeshes() {
  static std::unordered_map<std::string, std::unique_ptr<Mesh>> meshes;
  return meshes;
}

// The T on `go`, added when there is none: a second Setup reuses the parts of the first.
template <class T>
T* GetOrAddPart(GameObject& go) {
  if (T* found = go.GetComponent<T>()) return found;
  return go.AddComponent<T>();
}

}  // namespace

const Mesh* ExtrudeSprite::CachedMesh(const std::string& spriteName) {
  auto it = ShadowMeshes().find(spriteName);
  return it == ShadowMeshes().end() ? nullptr : it->second.get();
}

void ExtrudeSprite::Setup() {
  // The sprite path: fetch or build the mesh shared by every sprite of this name.
  auto* spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
  if (spriteRenderer && spriteRenderer->sprite && !mesh) {
    spriteRenderer->shadowCastingMode = ShadowCastingMode::Off;
    spriteRenderer->receiveShadows = true;
    const Sprite& sprite = *spriteRenderer->sprite;
    auto& cache = ShadowMeshes();
    if (auto it = cache.find(sprite.name()); it != cache.end()) {
      mesh = it->second.get();
    } else {
      std::unique_ptr<Mesh> built;
      CreateMeshFromSprite(sprite, built);
      if (built) {
        Debug::Log("Created mesh in runtime. We dont want to do that!", this);
        mesh = built.get();
        cache[sprite.name()] = std::move(built);
      }
    }
  }
  // The collider path: a mesh of this object's own, not shared.
  if (!mesh) {
    auto* collider = gameObject()->GetComponent<PolygonCollider2D>();
    if (!collider) return;
    mesh = &CreateMesh(collider->points(), ownMesh_, frontDistance, backDistance);
  }

  GameObject& child = FindOrCreateExtrudedChild();
  auto* filter = GetOrAddPart<MeshFilter>(child);
  auto* renderer = GetOrAddPart<MeshRenderer>(child);
  renderer->shadowCastingMode = ShadowCastingMode::ShadowsOnly;  // the mesh itself is invisible
  renderer->receiveShadows = false;
  renderer->sharedMaterial = &ShadowMaterial();
  filter->sharedMesh = mesh;
}

GameObject& ExtrudeSprite::FindOrCreateExtrudedChild() {
  for (Transform* child : transform().children())
    if (child->gameObject()->name == kChildName) return *child->gameObject();
  // Made in this object's scene, so that it goes with it.
  Engine& engine = Engine::Current();
  const SceneId active = engine.activeScene();
  engine.SetActiveScene(gameObject()->scene());
  GameObject* child = GameObject::Create(kChildName);
  engine.SetActiveScene(active);
  child->transform().SetParent(&transform(), false);
  child->transform().SetLocalPosition({0, 0, 0});
  child->transform().SetLocalScale({1, 1, 1});
  child->transform().SetLocalRotation(0);
  return *child;
}

Material& ExtrudeSprite::ShadowMaterial() {
  // Loaded once; a new engine (with its own asset cache) loads it again.
  static Ref<Material> shadowMaterial;
  static std::unique_ptr<Material> madeHere;
  if (!shadowMaterial) shadowMaterial = Resources::Load<Material>(kShadowMaterialName);
  if (!shadowMaterial) {
    // Without the resource (its load has logged why) shadows still need a caster material.
    if (!madeHere) madeHere = Material::Create(kShadowMaterialName, kShadowMaterialName);
    shadowMaterial = madeHere.get();
  }
  return *shadowMaterial;
}

bool ExtrudeSprite::EditorSetup(GameObject* /*templateNode*/) {
  if (mesh) {
    Debug::Log("Has mesh already ", this);
    return false;
  }
  auto* spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
  if (!spriteRenderer || !spriteRenderer->sprite) return false;
  const Sprite& sprite = *spriteRenderer->sprite;
  std::unique_ptr<Mesh> built;
  CreateMeshFromSprite(sprite, built);
  Debug::Log("CreateMeshFromSprite " + sprite.ToString());
  if (!built) Debug::Log("Failed to create mesh from sprite " + sprite.ToString(), this);
  const bool saved = built != nullptr;
  if (saved) {
    ownMesh_ = std::move(built);
    mesh = ownMesh_.get();
  }
  const std::string& name = gameObject()->name;
  if (name == "FanBlade")
    Debug::Log("********************* >> " + name + " SAVE: " + (saved ? "True" : "False"));
  return saved;
}

void ExtrudeSprite::CreateMeshFromSprite(const Sprite& sprite, std::unique_ptr<Mesh>& m) const {
  if (sprite.GetPhysicsShapeCount() == 0) return;
  std::vector<Vector2> points;
  sprite.GetPhysicsShape(0, points);
  CreateMesh(points, m, frontDistance, backDistance);
  m->name = sprite.name();
}

Mesh& ExtrudeSprite::CreateMesh(const std::vector<Vector2>& poly, std::unique_ptr<Mesh>& m,
                                float frontDistance, float backDistance) {
  const float front = std::min(frontDistance, 0.0f);
  const float back = std::max(backDistance, 0.0f);
  const std::vector<int> cap = Triangulator(poly).Triangulate();
  if (!m)
    m = Mesh::Create();
  else
    m->Clear();

  const int n = static_cast<int>(poly.size());
  std::vector<Vector3> vertices;
  vertices.reserve(2 * poly.size());
  for (const Vector2& p : poly) vertices.emplace_back(p.x, p.y, front);
  for (const Vector2& p : poly) vertices.emplace_back(p.x, p.y, back);

  std::vector<int> indices;
  indices.reserve(2 * cap.size() + 6 * poly.size());
  indices.insert(indices.end(), cap.begin(), cap.end());
  // The back cap faces the other way: each triangle's order is turned around.
  for (std::size_t t = 0; t + 2 < cap.size(); t += 3) {
    indices.push_back(cap[t + 2] + n);
    indices.push_back(cap[t + 1] + n);
    indices.push_back(cap[t] + n);
  }
  for (int k = 0; k < n; ++k) {
    const int k1 = (k + 1) % n;
    const int wall[] = {k, k1, k + n, k1, k1 + n, k + n};
    indices.insert(indices.end(), std::begin(wall), std::end(wall));
  }

  m->SetVertices(std::move(vertices));
  m->SetTriangles(std::move(indices));
  m->RecalculateBounds();
  return *m;
}

}  // namespace ember
