#pragma once
// CameraShake: the gentle shake of the picture when a gas tube goes off nearby. Each blast adds
// to the shake's strength by how close it is (full at the camera, nothing from `Range` on);
// the strength then dies away over `Seconds`, easing out. The offset swings on two sines of
// different speeds, so it wanders instead of buzzing; it is worked out from the time alone,
// without Random, so that shaking never changes a run. It is only a drawing offset: the camera
// itself never moves.
#include "platform/math/vector.h"

namespace ember {

class CameraShake {
 public:
  // The largest offset, in world units, at full strength.
  float MaxOffset = 0.22f;
  // Blasts this far from the camera or farther do not shake it.
  float Range = 14;
  // How long a full-strength shake takes to die away.
  float Seconds = 0.5f;
  // Swings per second, across and up and down.
  static constexpr float kFrequencyX = 11;
  static constexpr float kFrequencyY = 8.5f;

  // A blast at `distance` from the camera at game time `now`.
  void Kick(float distance, float now);
  // The strength left at `now`, from 0 to 1.
  float StrengthAt(float now) const;
  // Where the picture stands at `now`, relative to the camera.
  Vector2 OffsetAt(float now) const;
  // Stops shaking at once.
  void Reset() { strength_ = 0; }

  // Whether the player lets the picture shake (the stored setting "cameraShake", on unless 0).
  static bool Enabled();

 private:
  float strength_ = 0;  // at kickTime_
  float kickTime_ = 0;
  float phase_ = 0;  // in cycles; moved on by every kick so no two shakes start alike
};

}  // namespace ember
