#pragma once
// RepeatingBackground: one of `count` copies of a piece of scenery that together cover an
// endless strip. Each frame after all updates the copy jumps to whichever of its repeat places
// (every offset * count, shifted by indexOffset) is nearer the camera. A solid piece (one with a
// non-trigger collider) does not move into an area marked by a NonBlockingArea; it waits where
// it is, leaving a gap there.
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace ember {

class RepeatingBackground final : public Behaviour {
  EMBER_COMPONENT(RepeatingBackground)

  // Spacing of the repeat places along x.
  float offset = 0;
  // Which of the copies this one is, and how many share the strip.
  int indexOffset = 0;
  int count = 3;
  Vector3 pos{};  // current position; y and z stay as at creation
  // The piece has a solid collider; a box's world size and offset are kept for the area check.
  bool isBlocking = false;
  Vector2 boxWorldSize{};
  Vector2 boxWorldOffset{};
  // A piece that is not solid may move into marked areas.
  bool allowedInBlockedOffAreas = true;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("offset", offset);
    v("indexOffset", indexOffset);
    v("count", count);
    v("allowedInBlockedOffAreas", allowedInBlockedOffAreas);
  }

  // The repeat place nearest the camera at x = cameraX (a tie takes the one further right).
  float PlaceFor(float cameraX) const;

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace ember
