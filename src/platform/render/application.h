#pragma once
// Frame pacing the game asks for: a target frame rate (battery saving asks for 30, else 60).
namespace ember {

class Application {
 public:
  // Frames per second the window aims for; 0 or less means as fast as the display allows.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

 private:
  static inline int targetFrameRate_ = 60;
};

}  // namespace ember
