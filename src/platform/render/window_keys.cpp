/*
 * Filters key events down to first presses before acting on F3 or F11; an empty `toggleFullscreen`
 * makes F11 do nothing.
 */
#include "platform/render/window_keys.h"

#include "platform/render/debug_draw.h"

namespace ember {

void HandleWindowKeys(const SDL_Event& event, const std::function<void()>& toggleFullscreen) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return;
  if (event.key.keysym.sym == SDLK_F3) DebugDraw::Toggle();
  if (event.key.keysym.sym == SDLK_F11 && toggleFullscreen) toggleFullscreen();
}

}  // namespace ember
