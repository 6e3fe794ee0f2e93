#pragma once
// The clocks of the game. Game time is scaled (stops while timeScale is 0) and constant within a
// frame; during fixed steps time() reads the fixed clock and deltaTime() the fixed step.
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
  static float time() { return static_cast<float>(s_.inFixedStep ? s_.fixedTime : s_.time); }
  static double timeAsDouble() { return s_.inFixedStep ? s_.fixedTime : s_.time; }
  static float deltaTime() {
    return static_cast<float>(s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime);
  }
  static float fixedTime() { return static_cast<float>(s_.fixedTime); }
  static float fixedDeltaTime() { return static_cast<float>(s_.fixedDeltaTime); }
  static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt; }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static float unscaledDeltaTime() { return static_cast<float>(s_.unscaledDeltaTime); }
  // Real seconds since start-up, read afresh from the clock source at every call.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int frameCount() { return s_.frameCount; }
  static float timeScale() { return s_.timeScale; }
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static bool inFixedTimeStep() { return s_.inFixedStep; }
  // The longest game-time step one frame may take (a long stall does not fire 100 fixed steps).
  static float maximumDeltaTime() { return static_cast<float>(s_.maximumDeltaTime); }

 private:
  friend class Engine;
  static inline TimeState s_{};
};

}  // namespace ember
