#pragma once
// Turns touch fingers, the mouse and the keyboard into the engine's input state: one finger
// held counts as mouse button 0 held, and the touch count counts the fingers down, so one
// finger lifts the flame and a second finger boosts it. A key, button or finger pressed and let
// go between two frames still counts as held for one frame, so a quick tap is never lost.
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
    if (std::find(tapped_.begin(), tapped_.end(), finger) == tapped_.end())
      tapped_.push_back(finger);
    lastPointer_ = pixel;
  }
  void FingerUp(std::int64_t finger) {
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), finger), fingers_.end());
  }
  void FingerMoved(std::int64_t finger, Vector2 pixel) {
    if (!fingers_.empty() && fingers_.front() == finger) lastPointer_ = pixel;
  }
  void MouseButton(bool held) {
    mouseHeld_ = held;
    mousePressed_ = mousePressed_ || held;
  }
  void MouseMoved(Vector2 pixel) { lastPointer_ = pixel; }
  void Key(KeyCode key, bool held) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    keys_.set(static_cast<std::size_t>(key), held);
    if (held) pressed_.set(static_cast<std::size_t>(key));
  }
  // The window lost focus or the app went to the background: nothing is held any more.
  void ReleaseAll() {
    fingers_.clear();
    mouseHeld_ = false;
    keys_.reset();
    TakePresses();
  }

  // Whether the window has the focus; a focus lost and found again between two frames still
  // shows as lost for one frame, so that a quick switch away is noticed.
  void SetFocused(bool focused) {
    focused_ = focused;
    if (!focused) lostFocus_ = true;
  }

  int touchCount() const { return static_cast<int>(fingers_.size()); }
  // This frame's state: what is held, and what was pressed since the last frame.
  void Fill(InputState& state) const {
    state.keys = keys_ | pressed_;
    int touches = touchCount();
    for (std::int64_t finger : tapped_)
      if (std::find(fingers_.begin(), fingers_.end(), finger) == fingers_.end()) ++touches;
    state.touchCount = touches;
    state.mouseButton0 = mouseHeld_ || mousePressed_ || touches > 0;
    state.mousePosition = lastPointer_;
    state.focused = focused_ && !lostFocus_;
  }
  // Fills the frame's state and starts the next frame's presses afresh.
  void TakeFrame(InputState& state) {
    Fill(state);
    TakePresses();
  }

 private:
  void TakePresses() {
    pressed_.reset();
    mousePressed_ = false;
    tapped_.clear();
    lostFocus_ = false;
  }

  std::vector<std::int64_t> fingers_;
  std::vector<std::int64_t> tapped_;  // fingers put down since the last frame
  bool mouseHeld_ = false;
  bool mousePressed_ = false;  // pressed since the last frame
  std::bitset<static_cast<std::size_t>(KeyCode::Count)> keys_;
  std::bitset<static_cast<std::size_t>(KeyCode::Count)> pressed_;  // since the last frame
  Vector2 lastPointer_{};
  bool focused_ = true;
  bool lostFocus_ = false;  // since the last frame
};

}  // namespace ember
