// Touch fingers, mouse and keys as the game's input: one finger held is button 0 held, the
// touch count counts fingers, and SDL's mouse copies of fingers count for nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/input/touch_input.h"

namespace ember {
namespace {

struct Step {
  enum Kind { Down, Up, MouseDown, MouseUp } kind;
  int finger;
  bool button0;
  int touches;
};

TEST(TouchInputTest, FingersHoldButtonZeroAndCountAsTouches) {
  const std::vector<Step> steps = {
      {Step::Down, 1, true, 1},       // one finger lifts
      {Step::Down, 2, true, 2},       // a second finger boosts
      {Step::Down, 2, true, 2},       // a repeated down is still one finger
      {Step::Up, 1, true, 1},         // the first lifted, the second still holds
      {Step::Up, 7, true, 1},         // an unknown finger changes nothing
      {Step::Up, 2, false, 0},        // all up: released
      {Step::MouseDown, 0, true, 0},  // the mouse holds button 0 without touches
      {Step::Down, 3, true, 1},      {Step::MouseUp, 0, true, 1},  // the finger still holds
      {Step::Up, 3, false, 0},
  };
  TouchInput input;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.kind == Step::Down) input.FingerDown(s.finger, {0, 0});
    if (s.kind == Step::Up) input.FingerUp(s.finger);
    if (s.kind == Step::MouseDown) input.MouseButton(true);
    if (s.kind == Step::MouseUp) input.MouseButton(false);
    InputState state;
    input.TakeFrame(state);  // each step is a frame
    EXPECT_EQ(state.mouseButton0, s.button0) << "step " << i;
    EXPECT_EQ(state.touchCount, s.touches) << "step " << i;
  }
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint32 which) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

TEST(TouchInputTest, SdlEventsBecomeTheInputState) {
  Engine engine;  // fingers are placed on its screen
  SdlInput input;
  InputState state;
  input.Handle(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.25f));
  // SDL's mouse copy of the same finger must not hold the button on its own.
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID));
  input.Handle(Finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f));
  input.TakeFrame(state);
  EXPECT_TRUE(state.mouseButton0);
  EXPECT_EQ(state.touchCount, 2);
  EXPECT_EQ(state.mousePosition, (Vector2{1152, 648})) << "the last finger, on a 1280x720 screen";
  input.Handle(Finger(SDL_FINGERUP, 11, 0, 0));
  input.Handle(Finger(SDL_FINGERUP, 12, 0, 0));
  input.TakeFrame(state);
  EXPECT_FALSE(state.mouseButton0) << "the touch mouse copy was counted";
  EXPECT_EQ(state.touchCount, 0);

  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0));
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  input.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
  input.TakeFrame(state);
  EXPECT_TRUE(state.mouseButton0);
  EXPECT_TRUE(state.keys.test(static_cast<std::size_t>(KeyCode::Space)));
  EXPECT_TRUE(state.keys.test(static_cast<std::size_t>(KeyCode::RightArrow)));
  input.Handle(Key(SDL_KEYUP, SDLK_SPACE));
  input.TakeFrame(state);
  EXPECT_FALSE(state.keys.test(static_cast<std::size_t>(KeyCode::Space)));
}

// A tap quicker than a frame (down and up between two polls) is held for one frame, so the game
// sees its press and its release.
TEST(TouchInputTest, APressShorterThanAFrameIsSeenForOneFrame) {
  struct Source : InputSource {
    SdlInput sdl;
    void Poll(InputState& state) override { sdl.TakeFrame(state); }
  } source;
  Engine engine;
  engine.SetInputSource(&source);
  const std::vector<std::vector<SDL_Event>> taps = {
      {Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN)},
      {MouseButton(SDL_MOUSEBUTTONDOWN, 0), MouseButton(SDL_MOUSEBUTTONUP, 0)},
      {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
  };
  for (std::size_t i = 0; i < taps.size(); ++i) {
    for (const SDL_Event& e : taps[i]) source.sdl.Handle(e);
    engine.RunFrames(1);
    bool down = i == 0 ? Input::GetKeyDown(KeyCode::Return) : Input::GetMouseButtonDown(0);
    EXPECT_TRUE(down) << "tap " << i;
    engine.RunFrames(1);
    bool up = i == 0 ? Input::GetKeyUp(KeyCode::Return) : Input::GetMouseButtonUp(0);
    EXPECT_TRUE(up) << "tap " << i;
    EXPECT_EQ(Input::touchCount(), 0) << "tap " << i;
  }
  // A second finger tapping while the first holds boosts for that frame.
  source.sdl.Handle(Finger(SDL_FINGERDOWN, 1, 0, 0));
  engine.RunFrames(1);
  source.sdl.Handle(Finger(SDL_FINGERDOWN, 2, 0, 0));
  source.sdl.Handle(Finger(SDL_FINGERUP, 2, 0, 0));
  engine.RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 2);
  engine.RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(TouchInputTest, LosingFocusReleasesEverythingHeld) {
  Engine engine;
  SdlInput input;
  input.Handle(Finger(SDL_FINGERDOWN, 1, 0, 0));
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 0));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.Handle(focus);
  InputState state;
  input.TakeFrame(state);
  EXPECT_FALSE(state.mouseButton0);
  EXPECT_EQ(state.touchCount, 0);
  EXPECT_TRUE(state.keys.none());
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

TEST(TouchInputTest, TheWindowGoingAwayIsSeenForAtLeastAFrame) {
  struct Case {
    const char* what;
    SDL_Event away, back;
  };
  SDL_Event background{}, foreground{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  const Case cases[] = {
      {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
      {"app in the background", background, foreground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput input;
    InputState state;
    input.TakeFrame(state);
    EXPECT_TRUE(state.focused);
    input.Handle(c.away);
    input.TakeFrame(state);
    EXPECT_FALSE(state.focused);
    input.TakeFrame(state);
    EXPECT_FALSE(state.focused) << "still away";
    // Away and back between two frames still counts once.
    input.Handle(c.back);
    input.TakeFrame(state);
    EXPECT_TRUE(state.focused);
    input.Handle(c.away);
    input.Handle(c.back);
    input.TakeFrame(state);
    EXPECT_FALSE(state.focused);
    input.TakeFrame(state);
    EXPECT_TRUE(state.focused);
  }
}

TEST(TouchInputTest, ThePhonesBackGestureIsAKey) {
  EXPECT_EQ(KeyFromSdl(SDLK_AC_BACK), KeyCode::Back);
  EXPECT_EQ(KeyFromSdl(SDLK_ESCAPE), KeyCode::Escape);
  EXPECT_EQ(KeyFromSdl(SDLK_p), KeyCode::P);
}

// F3 and F11 are the window's (platform/render/window_keys.h): the reader passes every key on.
TEST(TouchInputTest, KeysGoOnToTheWindowAndQuitIsSeen) {
  Engine engine;
  SdlInput input;
  std::vector<SDL_Keycode> told;
  input.onWindowEvent = [&told](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) told.push_back(e.key.keysym.sym);
  };
  input.Handle(Key(SDL_KEYDOWN, SDLK_F3));
  input.Handle(Key(SDL_KEYDOWN, SDLK_F11));
  EXPECT_EQ(told, (std::vector<SDL_Keycode>{SDLK_F3, SDLK_F11}));
  EXPECT_FALSE(input.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.Handle(quit);
  EXPECT_TRUE(input.quitRequested());
}

TEST(TouchInputTest, TheEngineSeesFingersThroughInput) {
  // One finger then two, through the engine's frame loop.
  struct Source : InputSource {
    SdlInput sdl;
    void Poll(InputState& state) override { sdl.TakeFrame(state); }
  } source;
  Engine engine;
  engine.SetInputSource(&source);
  source.sdl.Handle(Finger(SDL_FINGERDOWN, 5, 0, 0));
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  source.sdl.Handle(Finger(SDL_FINGERDOWN, 6, 0, 0));
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 2);
  source.sdl.Handle(Finger(SDL_FINGERUP, 5, 0, 0));
  source.sdl.Handle(Finger(SDL_FINGERUP, 6, 0, 0));
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace ember
