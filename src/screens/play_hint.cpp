/*
 * Each part of the hint is latched the first time it is followed; text and picture are derived
 * from the same latches at every call, so they change together.
 */
#include "screens/play_hint.h"

namespace ember {

bool PlayHint::Rose() {
  if (riseDone_) return false;
  riseDone_ = true;
  return true;
}

bool PlayHint::Boosted() {
  if (boostDone_) return false;
  boostDone_ = true;
  return true;
}

// While the rise part is open it wins, even if the boost has been offered.
std::string_view PlayHint::Text() const {
  const bool touch = input_ == HintInput::Touch;
  if (ShowsRise())
    return touch ? "Håll fingret på skärmen för att stiga – släpp för att sjunka"
                 : "Håll mellanslag eller musknappen för att stiga";
  if (ShowsBoost()) return touch ? "Två fingrar" : "Mellanslag + →";
  return {};
}

HintPicture PlayHint::Picture() const {
  const bool touch = input_ == HintInput::Touch;
  if (ShowsRise()) return touch ? HintPicture::Finger : HintPicture::SpaceKey;
  if (ShowsBoost()) return touch ? HintPicture::TwoFingers : HintPicture::SpaceAndArrowKeys;
  return HintPicture::None;
}

}  // namespace ember
