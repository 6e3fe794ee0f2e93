#pragma once
// PositionAndScale: one named look of a UI element for its Transition: where it stands, how big
// it is and how opaque, with a start delay and a duration of its own. The blends give the look
// part of the way from one state to another.
#include <string>

#include "platform/math/vector.h"
#include "ui/quick_button.h"

namespace ember {

class Transform;

struct PositionAndScale {
  std::string Name = "Name";  // looked up exactly, case included
  // A UI rectangle's anchored position (z unused), otherwise the local position.
  Vector3 Position{};
  float Scale = 1;     // on all three axes
  float Delay = 0;     // seconds between the start of a transition here and the movement
  float Duration = 0;  // above 0: every transition here takes this long, whatever was asked
  float Alpha = 1;     // given to the element's canvas group
  // Authoring requests: save the element's present look here, or apply this state to it.
  QuickButton<PositionAndScale> saveCurrentState{[](PositionAndScale& s) { s.Save = true; }};
  QuickButton<PositionAndScale> loadThisState{[](PositionAndScale& s) { s.Load = true; }};
  bool Save = false;
  bool Load = false;

  PositionAndScale() = default;
  // The element's present look: position, the x of its local scale, its canvas group's alpha
  // (1 without one). Name, delay and duration keep their defaults.
  explicit PositionAndScale(const Transform& element);

  Vector3 Scale3() const { return {Scale, Scale, Scale}; }

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("Position", Position);
    v("Scale", Scale);
    v("Delay", Delay);
    v("Duration", Duration);
    v("Alpha", Alpha);
    v("Save", Save);
    v("Load", Load);
  }

  // A new state part of the way from a to b (t clamped to [0, 1]); a default state when either
  // is missing. The result keeps the default name, delay and duration.
  static PositionAndScale Lerp(const PositionAndScale* a, const PositionAndScale* b, float t);
  static PositionAndScale QuadInOutLerp(const PositionAndScale* a, const PositionAndScale* b,
                                        float t);
  static PositionAndScale QuadOutLerp(const PositionAndScale* a, const PositionAndScale* b,
                                      float t);
};

}  // namespace ember
