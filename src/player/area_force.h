#pragma once
// AreaForce: a pushing area in a chunk. When the flame flies into its trigger it is thrown once
// along Direction (in the area's own coordinates: the area's rotation turns it, its scale does
// not), laughs, and the boost sound plays. Staying inside does nothing more.
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace ember {

class AreaForce final : public Behaviour {
  EMBER_COMPONENT(AreaForce)

  // Push direction in the area's own coordinates, and the push's strength.
  Vector2 Direction{0, 1};
  float Force = 1;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Direction", Direction);
    v("Force", Force);
  }

  // The impulse a body entering now is given (world coordinates).
  Vector2 Impulse() const;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace ember
