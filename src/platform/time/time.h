#pragma once
// The clocks of the game. Game time is scaled (stops while timeScale is 0) and constant within a
// frame; during fixed steps time() reads the fixed clock and deltaTime() the fixed step. The
// clocks are the current engine's: a new engine starts them at zero.
namespace ember {

struct TimeState {
  double time = 0, deltaTime = 0, fixedTime = 0, fixedDeltaTime = 0.02;
  double unscaledTime = 0, unscaledDeltaTime = 0, maximumDeltaTime = 1.0 / 3.0;
  float timeScale = 1;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float time() { return static_cast<float>(timeAsDouble()); }
  static double timeAsDouble() {
    const TimeState& s = state();
    return s.inFixedStep ? s.fixedTime : s.time;
  }
  static float deltaTime() {
    const TimeState& s = state();
    return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
  }
  static float fixedTime() { return static_cast<float>(state().fixedTime); }
  static float fixedDeltaTime() { return static_cast<float>(state().fixedDeltaTime); }
  static void SetFixedDeltaTime(float dt) { state().fixedDeltaTime = dt; }
  static float unscaledTime() { return static_cast<float>(state().unscaledTime); }
  static float unscaledDeltaTime() { return static_cast<float>(state().unscaledDeltaTime); }
  // Real seconds since start-up, read afresh from the clock source at every call.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int frameCount() { return state().frameCount; }
  static float timeScale() { return state().timeScale; }
  static void SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
  static bool inFixedTimeStep() { return state().inFixedStep; }
  // The longest game-time step one frame may take (a long stall does not fire 100 fixed steps).
  static float maximumDeltaTime() { return static_cast<float>(state().maximumDeltaTime); }

 private:
  // The current engine's clocks (engine_state.cpp).
  static TimeState& state();
};

}  // namespace ember
