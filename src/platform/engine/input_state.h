#pragma once
// The input the engine keeps for the present frame: what is held, and where it comes from. The
// frame loop polls an InputSource once at the start of every frame (SDL events when playing, a
// scripted source headless); the Input queries (platform/input/input.h) read these frames.
#include <bitset>
#include <cstddef>

#include "platform/math/vector.h"

namespace ember {

enum class KeyCode {
  None,
  Space,
  RightArrow,
  LeftArrow,
  UpArrow,
  DownArrow,
  Escape,
  Return,
  Backspace,
  Tab,
  P,
  F3,
  F11,
  Back,  // a phone's back gesture
  Count
};

struct InputState {
  std::bitset<static_cast<std::size_t>(KeyCode::Count)> keys;
  bool mouseButton0 = false;
  int touchCount = 0;
  Vector2 mousePosition{};  // pixels, origin at the top left of the window
  // The window has the keyboard's focus and is not minimised (the app is in the foreground).
  bool focused = true;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `state` with what is held now.
  virtual void Poll(InputState& state) = 0;
};

// What is held this frame and what was held the frame before.
struct InputFrames {
  InputState current;
  InputState previous;

  // The start of a frame: this frame becomes the previous one, and the source says what is held
  // now (without a source nothing changes).
  void Advance(InputSource* source) {
    previous = current;
    if (source) source->Poll(current);
  }
};

}  // namespace ember
