#pragma once
// The drawing surface's size in pixels: the window when playing, the offscreen picture in a
// screenshot. It is the current engine's: a new engine starts at 1280x720, which headless runs
// keep so that screen maths still works. Drawing maps cameras onto the surface it draws into,
// whatever this says.
#include "platform/engine/engine_state.h"

namespace ember {

class Screen {
 public:
  static int width() { return state().width; }
  static int height() { return state().height; }
  static bool fullscreen() { return state().fullscreen; }
  // Set by the backend when the surface changes size.
  static void SetSize(int width, int height) {
    ScreenState& s = state();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
  }
  static void SetFullscreen(bool on) { state().fullscreen = on; }
  // The mouse pointer over the window; the window shows or hides it as it presents a frame.
  static bool cursorVisible() { return state().cursorVisible; }
  static void SetCursorVisible(bool visible) { state().cursorVisible = visible; }

  static constexpr int kDefaultWidth = ScreenState::kDefaultWidth;
  static constexpr int kDefaultHeight = ScreenState::kDefaultHeight;

 private:
  // The current engine's screen.
  static ScreenState& state() { return EngineState::Current().screen; }
};

}  // namespace ember
