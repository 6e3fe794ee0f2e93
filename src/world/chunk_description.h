#pragma once
// The root component of every chunk template and chunk: its horizontal extents around its own
// x and its lane markers.
#include <vector>

#include "platform/objects/behaviour.h"
#include "world/lane_markers.h"

namespace ember {

class ChunkDescription : public Behaviour {
  EMBER_COMPONENT(ChunkDescription)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("lanes", lanes);
    v("left", left);
    v("right", right);
  }

  std::vector<Ref<LaneCameraStart>> lanes;
  float left = -5;
  float right = 5;

  // An instance refills its markers from its own children (active ones, in hierarchy order).
  void Awake() override;

  float GetLeftPosition() const;
  float GetRightPosition() const;
  float GetWidth() const { return right - left; }
  bool Overlaps(float x) const { return GetLeftPosition() <= x && x < GetRightPosition(); }
};

}  // namespace ember
