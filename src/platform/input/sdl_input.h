#pragma once
// The desktop's input: SDL events turned into the engine's input state (keyboard, mouse
// button 0, touch fingers). Polling also pumps the window's own events (keys, resizes, focus),
// which go on to `onWindowEvent` as well: the window keeps F3 and F11 for itself.
#include <functional>

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/input/touch_input.h"

namespace ember {

KeyCode KeyFromSdl(SDL_Keycode key);

class SdlInput final : public InputSource {
 public:
  void Poll(InputState& state) override;
  // Feeds one event (Poll does this for every pending event; tests call it directly).
  void Handle(const SDL_Event& event);
  // The frame's state from the events handled since the last frame (Poll ends with it).
  void TakeFrame(InputState& state) { touch_.TakeFrame(state); }

  // Drawable pixels per window point (high-DPI screens have more than one).
  void SetPixelsPerPoint(float scale) { pixelsPerPoint_ = scale > 0 ? scale : 1; }
  bool quitRequested() const { return quit_; }
  std::function<void(const SDL_Event&)> onWindowEvent;
  const TouchInput& touch() const { return touch_; }

 private:
  TouchInput touch_;
  float pixelsPerPoint_ = 1;
  bool quit_ = false;
};

}  // namespace ember
