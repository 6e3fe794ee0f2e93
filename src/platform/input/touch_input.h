#pragma once
// Turns touch fingers, the mouse and the keyboard into the engine's input state: one finger
// held counts as mouse button 0 held, and the touch count counts the fingers down, so one
// finger lifts the flame and a second finger boosts it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/input/input.h"

namespace ember {

class TouchInput {
 public:
  void FingerDown(std::int64_t finger, Vector2 pixel) {
    if (std::find(fingers_.begin(), fingers_.end(), finger) == fingers_.end())
      fingers_.push_back(finger);
    lastPointer_ = pixel;
  }
  void FingerUp(std::int64_t finger) {
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), finger), fingers_.end());
  }
  void FingerMoved(std::int64_t finger, Vector2 pixel) {
    if (!fingers_.empty() && fingers_.front() == finger) lastPointer_ = pixel;
  }
  void MouseButton(bool held) { mouseHeld_ = held; }
  void MouseMoved(Vector2 pixel) { lastPointer_ = pixel; }
  void Key(KeyCode key, bool held) {
    if (key != KeyCode::None && key != KeyCode::Count)
      keys_.set(static_cast<std::size_t>(key), held);
  }
  // The window lost focus or the app went to the background: nothing is held any more.
  void ReleaseAll() {
    fingers_.clear();
    mouseHeld_ = false;
    keys_.reset();
  }

  int touchCount() const { return static_cast<int>(fingers_.size()); }
  void Fill(InputState& state) const {
    state.keys = keys_;
    state.touchCount = touchCount();
    state.mouseButton0 = mouseHeld_ || !fingers_.empty();
    state.mousePosition = lastPointer_;
  }

 private:
  std::vector<std::int64_t> fingers_;
  bool mouseHeld_ = false;
  std::bitset<static_cast<std::size_t>(KeyCode::Count)> keys_;
  Vector2 lastPointer_{};
};

}  // namespace ember
