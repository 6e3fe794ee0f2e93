#pragma once
// FlammableTrigger: marks an area that catches fire while the flame is inside it. Its collider
// (the object's own, or a box made for it) is turned into a trigger; every physics step the
// flame stays inside, the tile at the flame's position is set alight (where the tile overlaps a
// flammable collider: the area's own collider counts when its layer is flammable).
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "platform/physics/collider2d.h"

namespace ember {

class FlammableTrigger final : public Behaviour {
  EMBER_COMPONENT(FlammableTrigger)

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }

  Collider2D* Area() const { return area_.Get(); }

  void Awake() override;
  void OnTriggerStay2D(Collider2D& other) override;

 private:
  Ref<Collider2D> area_;
};

}  // namespace ember
