#pragma once
// ParallaxObject: a single piece of scenery that drifts slightly with the camera: each frame
// after all updates it stands at x0 + (x0 - camera x) * Speed, at its own height and depth.
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace ember {

class ParallaxObject final : public Behaviour {
  EMBER_COMPONENT(ParallaxObject)

  // With -0.1 it follows the camera by a tenth of the camera's travel past its start.
  float Speed = -0.1f;
  Vector3 position{};  // where it stood before its first frame

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Speed", Speed);
  }

  void Start() override;
  void LateUpdate() override;
};

}  // namespace ember
