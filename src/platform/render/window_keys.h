#pragma once
// The keys the window keeps for itself, whatever the game does with them: F3 shows or hides the
// debug overlay, F11 switches fullscreen. Only a first press counts; a held key repeats, and the
// overlay or the screen would flicker.
#include <functional>

#include <SDL.h>

namespace ember {

// Acts on `event` when it is such a press: F3 toggles DebugDraw, F11 calls `toggleFullscreen`.
void HandleWindowKeys(const SDL_Event& event, const std::function<void()>& toggleFullscreen);

}  // namespace ember
