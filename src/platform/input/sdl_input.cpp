/*
 * Drains SDL's pending events on each poll and folds them into one TouchInput, which then writes
 * out the frame's state. Key, mouse and finger events change what is held, while losing the focus
 * or going to the background releases everything. Mouse and finger positions are both converted to
 * pixels first, because they share one pointer position. Key and window events are also passed to
 * the onWindowEvent callback when one is set.
 */
#include "platform/input/sdl_input.h"

#include "platform/engine/engine_state.h"

namespace ember {

KeyCode KeyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_p:
      return KeyCode::P;
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_F3:
      return KeyCode::F3;
    case SDLK_F11:
      return KeyCode::F11;
    default:
      // TouchInput::Key ignores None, so an unmapped key holds nothing.
      return KeyCode::None;
  }
}

void SdlInput::Poll(InputState& state) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // Must follow the drain: it clears the recorded presses once they are reported, so a key pressed
  // and released within this loop still shows as held for this frame.
  TakeFrame(state);
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      touch_.Key(KeyFromSdl(e.key.keysym.sym), down);
      if (onWindowEvent) onWindowEvent(e);
      break;
    }
    // SDL also reports every finger as a mouse; those copies are ignored, fingers count alone.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        touch_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        touch_.MouseMoved(Vector2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} *
                          pixelsPerPoint_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Fingers come as fractions of the window; the engine's screen is its size in pixels.
      const ScreenState& screen = EngineState::Current().screen;
      // A finger at 0.25 across a screen 1920 pixels wide lands at x = 480.
      Vector2 pixel{e.tfinger.x * static_cast<float>(screen.width),
                    e.tfinger.y * static_cast<float>(screen.height)};
      if (e.type == SDL_FINGERDOWN)
        touch_.FingerDown(e.tfinger.fingerId, pixel);
      else if (e.type == SDL_FINGERUP)
        touch_.FingerUp(e.tfinger.fingerId);
      else
        touch_.FingerMoved(e.tfinger.fingerId, pixel);
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys and fingers released while the window was away would stay held forever.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          // Release before marking the focus lost: ReleaseAll also clears the lost-focus mark, so
          // the other order would hide a loss when the focus returns before the next frame.
          touch_.ReleaseAll();
          touch_.SetFocused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          touch_.SetFocused(true);
          break;
        default:
          break;
      }
      if (onWindowEvent) onWindowEvent(e);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      touch_.ReleaseAll();
      touch_.SetFocused(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      touch_.SetFocused(true);
      break;
    default:
      break;
  }
}

}  // namespace ember
