#pragma once
// What the static accessors (Time, Input, Screen, QualitySettings, RenderSettings, DebugDraw,
// Random) read and write. Every engine owns one, made fresh with it, so a new engine is a clean
// world: nothing one engine set is seen by the next. The accessors reach the current engine's;
// calling them while no engine exists is a fault and stops the program.
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/render/debug_draw.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/render/screen.h"
#include "platform/time/time.h"

namespace ember {

struct EngineState {
  TimeState time;
  InputFrames input;
  ScreenState screen;
  QualityState quality;
  RenderSettingsState renderSettings;
  DebugDrawState debugDraw;
  Random::State random = Random::kDefaultState;

  // The current engine's state.
  static EngineState& Current();
};

}  // namespace ember
