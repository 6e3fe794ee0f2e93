#pragma once
// Scene-wide drawing settings: the ambient light that unlit places keep. They are the current
// engine's: a new engine starts lit, at the night school's ambient colour.
#include "platform/engine/engine_state.h"
#include "platform/math/vector.h"

namespace ember {

class RenderSettings {
 public:
  // The light map starts at this colour before the lights add theirs; the night school is dim.
  static Color ambientLight() { return state().ambientLight; }
  static void SetAmbientLight(Color c) { state().ambientLight = c; }
  // Whether lights are drawn at all; without them the picture is shown as authored.
  static bool lightingEnabled() { return state().lightingEnabled; }
  static void SetLightingEnabled(bool on) { state().lightingEnabled = on; }

 private:
  // The current engine's settings.
  static RenderSettingsState& state() { return EngineState::Current().renderSettings; }
};

}  // namespace ember
