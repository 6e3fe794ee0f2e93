#pragma once
// What the static accessors (Time, Input, Screen, QualitySettings, RenderSettings, DebugDraw,
// Random) read and write. Every engine owns one, made fresh with it, so a new engine is a clean
// world: nothing one engine set is seen by the next. The accessors reach the current engine's;
// calling them while no engine exists is a fault and stops the program. The state is plain data
// kept here, below the rooms whose accessors read it (input, render).
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/input_state.h"
#include "platform/math/random.h"
#include "platform/math/vector.h"
#include "platform/time/time.h"

namespace ember {

// The drawing surface's size in pixels (Screen): a new engine starts at 1280x720, which
// headless runs keep so that screen maths still works.
struct ScreenState {
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool fullscreen = false;
  bool cursorVisible = true;
};

// The chosen quality level and vsync (QualitySettings): a new engine starts at "Ultra" with
// vsync on.
struct QualityState {
  int level = 0;
  int vSyncCount = 1;
};

// Scene-wide drawing settings (RenderSettings): a new engine starts lit, at the night school's
// ambient colour.
struct RenderSettingsState {
  Color ambientLight{0.2f, 0.24f, 0.36f, 1};
  bool lightingEnabled = true;
};

// A line of the debug overlay, in world units.
struct DebugLine {
  Vector2 from, to;
  Color color;
};

// The debug overlay's lines and painters (DebugDraw): a new engine starts hidden, with none.
struct DebugDrawState {
  bool visible = false;
  std::vector<DebugLine> lines;
  std::vector<std::pair<int, std::function<void()>>> painters;
  int nextPainter = 1;
};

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
