#pragma once
// When the game scene runs alone in the window (no menu to go back to), a round that has ended
// starts again from the entrance at the next press, once the player has let go and the fire has
// burnt on for a moment: the window is never stuck on a finished round. With the menu loaded
// the result screen's Continue leads on instead, and this does nothing.
namespace ember::app {

class PlayAgain {
 public:
  // Call once per frame, before the frame runs.
  void Frame();

  // How long an ended round stays before a press may start the next one (real seconds).
  static constexpr double kShowEndFor = 1.5;

 private:
  double endedAt_ = -1;
  bool released_ = false;
};

}  // namespace ember::app
