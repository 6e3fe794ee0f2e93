#pragma once
// Light: a point light in the plane (the flame's glow, a lamp). It brightens the light map
// within `range` of its object, fading to nothing at the edge; with `shadows` on, shadow-casting
// meshes block it.
#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace ember {

enum class LightShadows { None, Hard, Soft };
}  // namespace ember
EMBER_ENUM_NAMES(ember::LightShadows, "None", "Hard", "Soft");
namespace ember {

class Light final : public Component {
  EMBER_COMPONENT(Light)

  Color color = Color::white();
  float intensity = 1;
  float range = 10;  // world units
  LightShadows shadows = LightShadows::None;

  // Switched-on lights are in the engine's render registry, which is what lights the frame.
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("shadows", shadows);
  }
};

}  // namespace ember
