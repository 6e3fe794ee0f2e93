#pragma once
// SpriteRenderer: draws a sprite at its object's transform, tinted by `color` and mirrored by
// the flip flags.
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace ember {

class SpriteRenderer final : public Renderer {
  EMBER_COMPONENT(SpriteRenderer)
  RendererKind kind() const override { return RendererKind::Sprite; }

  Ref<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("sprite", sprite);
    v("color", color);
    v("flipX", flipX);
    v("flipY", flipY);
  }
};

}  // namespace ember
