#pragma once
// ExtrudeSprite: flat sprites cast no shadows themselves. This gives a sprite an invisible
// solid counterpart: its outline (the sprite's first physics shape, or else the points of a
// polygon collider on the object) triangulated and extruded along z into a closed prism, shown
// on a child "Extruded" that only casts shadows. Meshes built from sprites are shared by sprite
// name for the whole run, so a sprite used a hundred times costs one mesh.
//
// Mesh layout for an outline of n points and a cap triangulation of T indices:
//   vertices 0 .. n-1        the front ring at z = front
//   vertices n .. 2n-1       the back ring at z = back, vertex n+i behind vertex i
//   indices 0 .. T-1         the front cap, as the triangulator gives it
//   indices T .. 2T-1        the back cap: each (a, b, c) written as (c+n, b+n, a+n)
//   indices 2T .. 2T+6n-1    the side walls: (k, k1, k+n, k1, k1+n, k+n), k1 = (k+1) mod n
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace ember {

class ExtrudeSprite final : public Behaviour {
  EMBER_COMPONENT(ExtrudeSprite)

  // Depth of the front cap; at most 0 when the mesh is built (so the default gives 0).
  float frontDistance = 0.01f;
  // Depth of the back cap; at least 0.
  float backDistance = 0.5f;
  // This object's extruded mesh; may be baked in advance and saved with a template.
  Ref<Mesh> mesh;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("frontDistance", frontDistance);
    v("backDistance", backDistance);
    v("mesh", mesh);
  }

  void Start() override { Setup(); }

  // Builds or fetches the mesh and attaches the shadow caster; may be called again.
  void Setup();
  // For a tool that bakes meshes into templates: builds the mesh from the sprite and keeps it in
  // `mesh`. True when a mesh was made. The template argument is not used.
  bool EditorSetup(GameObject* templateNode);
  // Builds into `m` from the sprite's first physics shape; leaves `m` as it is without one.
  void CreateMeshFromSprite(const Sprite& sprite, std::unique_ptr<Mesh>& m) const;
  // Builds the extruded mesh of `poly` into `m` (made when absent, cleared otherwise).
  static Mesh& CreateMesh(const std::vector<Vector2>& poly, std::unique_ptr<Mesh>& m,
                          float frontDistance, float backDistance);

  // The mesh shared by every object showing a sprite of this name; null before the first build.
  static const Mesh* CachedMesh(const std::string& spriteName);

 private:
  GameObject& FindOrCreateExtrudedChild();
  static Material& ShadowMaterial();

  // A mesh that only this object uses (from its collider, or baked from its sprite).
  std::unique_ptr<Mesh> ownMesh_;
};

}  // namespace ember
