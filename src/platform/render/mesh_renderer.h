#pragma once
// MeshFilter holds the mesh an object shows; MeshRenderer draws it with its material (or only
// its shadow, for the invisible extruded shadow casters).
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace ember {

class MeshFilter final : public Component {
  EMBER_COMPONENT(MeshFilter)

  Ref<Mesh> sharedMesh;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("sharedMesh", sharedMesh);
  }
};

class MeshRenderer final : public Renderer {
  EMBER_COMPONENT(MeshRenderer)
  RendererKind kind() const override { return RendererKind::Mesh; }

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
  }
};

}  // namespace ember
