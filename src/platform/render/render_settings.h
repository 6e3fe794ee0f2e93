#pragma once
// Scene-wide drawing settings: the ambient light that unlit places keep.
#include "platform/math/vector.h"

namespace ember {

class RenderSettings {
 public:
  // The light map starts at this colour before the lights add theirs; the night school is dim.
  static Color ambientLight() { return ambient_; }
  static void SetAmbientLight(Color c) { ambient_ = c; }
  // Whether lights are drawn at all; without them the picture is shown as authored.
  static bool lightingEnabled() { return lighting_; }
  static void SetLightingEnabled(bool on) { lighting_ = on; }

 private:
  static inline Color ambient_{0.2f, 0.24f, 0.36f, 1};
  static inline bool lighting_ = true;
};

}  // namespace ember
