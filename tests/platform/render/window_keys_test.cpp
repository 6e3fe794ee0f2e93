// The window's own keys: F3 shows and hides the debug overlay, F11 switches fullscreen, each at
// a first press only.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/render/debug_draw.h"
#include "platform/render/window_keys.h"

namespace ember {
namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(WindowKeysTest, FirstPressesOfF3AndF11ActAndHeldOrOtherKeysDoNot) {
  struct Step {
    SDL_Event event;
    bool overlay;  // shown after the event
    int switches;  // fullscreen switches so far
    const char* what;
  };
  const Step steps[] = {
      {Key(SDL_KEYDOWN, SDLK_F3), true, 0, "F3 shows the overlay"},
      {Key(SDL_KEYDOWN, SDLK_F3, true), true, 0, "a held F3 does not flicker it"},
      {Key(SDL_KEYUP, SDLK_F3), true, 0, "letting go changes nothing"},
      {Key(SDL_KEYDOWN, SDLK_F11), true, 1, "F11 switches fullscreen"},
      {Key(SDL_KEYDOWN, SDLK_F11, true), true, 1, "a held F11 switches once"},
      {Key(SDL_KEYDOWN, SDLK_SPACE), true, 1, "the game's keys are not the window's"},
      {Key(SDL_KEYDOWN, SDLK_F3), false, 1, "F3 again hides it"},
  };
  Engine engine;  // its overlay starts hidden
  int switches = 0;
  for (const Step& step : steps) {
    HandleWindowKeys(step.event, [&switches] { ++switches; });
    EXPECT_EQ(DebugDraw::visible(), step.overlay) << step.what;
    EXPECT_EQ(switches, step.switches) << step.what;
  }
}

}  // namespace
}  // namespace ember
