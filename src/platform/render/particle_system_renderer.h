#pragma once
// ParticleSystemRenderer: draws the particles of the ParticleSystem on its object, each live
// particle a square of its size (world units) centred on it, in its colour times `color` and
// the material's tint, showing `sprite` (plain quads without one). All particles of the system
// go out in one draw, oldest first; the system takes its place in the draw order like a sprite.
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace ember {

class ParticleSystemRenderer final : public Renderer {
  EMBER_COMPONENT(ParticleSystemRenderer)
  RendererKind kind() const override { return RendererKind::Particles; }

  Ref<Sprite> sprite;
  Color color = Color::white();

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("sprite", sprite);
    v("color", color);
  }
};

}  // namespace ember
