#pragma once
// Input queries for the present frame. What is held comes from an InputSource, polled once at
// the start of every frame: SDL events when playing, a scripted source (bot, replay, test)
// headless.
#include "platform/engine/engine_state.h"
#include "platform/engine/input_state.h"
#include "platform/math/vector.h"

namespace ember {

// Input set by code: tests, bots and replays hold and release keys themselves.
class ScriptedInput final : public InputSource {
 public:
  void Poll(InputState& state) override { state = state_; }
  void SetKey(KeyCode key, bool held) { state_.keys.set(static_cast<std::size_t>(key), held); }
  void SetMouseButton0(bool held) { state_.mouseButton0 = held; }
  void SetTouchCount(int count) { state_.touchCount = count < 0 ? 0 : count; }
  void SetMousePosition(Vector2 p) { state_.mousePosition = p; }
  void SetFocused(bool focused) { state_.focused = focused; }
  void ReleaseAll() { state_ = InputState{}; }
  const InputState& state() const { return state_; }

 private:
  InputState state_;
};

// The queries read the current engine's frames: a new engine starts with nothing held.
class Input {
 public:
  static bool GetKey(KeyCode key) { return Held(state().current, key); }
  static bool GetKeyDown(KeyCode key) {
    const InputFrames& s = state();
    return Held(s.current, key) && !Held(s.previous, key);
  }
  static bool GetKeyUp(KeyCode key) {
    const InputFrames& s = state();
    return !Held(s.current, key) && Held(s.previous, key);
  }
  // Only button 0 is tracked; a held finger counts as button 0.
  static bool GetMouseButton(int button) { return button == 0 && state().current.mouseButton0; }
  static bool GetMouseButtonDown(int button) {
    const InputFrames& s = state();
    return button == 0 && s.current.mouseButton0 && !s.previous.mouseButton0;
  }
  static bool GetMouseButtonUp(int button) {
    const InputFrames& s = state();
    return button == 0 && !s.current.mouseButton0 && s.previous.mouseButton0;
  }
  static int touchCount() { return state().current.touchCount; }
  static Vector2 mousePosition() { return state().current.mousePosition; }
  // Whether the window has the focus (not minimised, not behind another window or app).
  static bool windowFocused() { return state().current.focused; }
  // The window lost the focus since the last frame.
  static bool GetFocusLost() {
    const InputFrames& s = state();
    return !s.current.focused && s.previous.focused;
  }

 private:
  static bool Held(const InputState& s, KeyCode key) {
    return s.keys.test(static_cast<std::size_t>(key));
  }
  // The current engine's frames.
  static InputFrames& state() { return EngineState::Current().input; }
};

}  // namespace ember
