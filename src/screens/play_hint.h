#pragma once
// PlayHint: what the round's how-to-play hint says, for the input the player is using. It tells
// how to rise until the player has risen once, then, the first time the boost is ready in play,
// how to boost until the player has boosted once. A part leaves as soon as it is followed, and a
// followed part stays followed (the HUD stores it). Plain logic: the HUD feeds it and shows it.
#include <string_view>

namespace ember {

// The kind of input the player used last: a finger on the screen, or the keyboard and mouse.
enum class HintInput { KeyboardMouse, Touch };

// The picture beside the hint's text.
enum class HintPicture { None, Finger, TwoFingers, SpaceKey, SpaceAndArrowKeys };

class PlayHint {
 public:
  PlayHint(bool riseDone, bool boostDone) : riseDone_(riseDone), boostDone_(boostDone) {}

  void SetInput(HintInput input) { input_ = input; }
  HintInput input() const { return input_; }

  // A new round is waiting: its boost has not been offered yet.
  void RoundWaiting() { boostOffered_ = false; }
  // The player rose during play; true when that followed the rise part just now.
  bool Rose();
  // The boost is ready during play: the boost part may show (once the rise part is done).
  void BoostReady() { boostOffered_ = true; }
  // The player boosted during play; true when that followed the boost part just now.
  bool Boosted();

  bool riseDone() const { return riseDone_; }
  bool boostDone() const { return boostDone_; }
  bool Done() const { return riseDone_ && boostDone_; }

  // The text shown now; empty while no part shows.
  std::string_view Text() const;
  HintPicture Picture() const;

 private:
  bool ShowsRise() const { return !riseDone_; }
  bool ShowsBoost() const { return riseDone_ && !boostDone_ && boostOffered_; }

  bool riseDone_;
  bool boostDone_;
  bool boostOffered_ = false;
  HintInput input_ = HintInput::KeyboardMouse;
};

}  // namespace ember
