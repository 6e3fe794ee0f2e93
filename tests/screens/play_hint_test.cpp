// What the how-to-play hint says: the rise part until the player has risen, then the boost part
// once a boost is ready, each in the words of the input last used, and nothing once followed.
#include "screens/play_hint.h"

#include <gtest/gtest.h>

#include <string>

namespace ember {
namespace {

constexpr const char* kRiseTouch = "Håll fingret på skärmen för att stiga – släpp för att sjunka";
constexpr const char* kRiseKeys = "Håll mellanslag eller musknappen för att stiga";

TEST(PlayHint, SaysEachPartInTheWordsOfTheInputLastUsed) {
  struct Case {
    bool riseDone, boostDone, boostOffered;
    HintInput input;
    const char* text;
    HintPicture picture;
  } cases[] = {
      {false, false, false, HintInput::KeyboardMouse, kRiseKeys, HintPicture::SpaceKey},
      {false, false, false, HintInput::Touch, kRiseTouch, HintPicture::Finger},
      // The rise comes first even with the boost ready.
      {false, false, true, HintInput::Touch, kRiseTouch, HintPicture::Finger},
      // Risen: the boost part waits for a ready boost.
      {true, false, false, HintInput::Touch, "", HintPicture::None},
      {true, false, true, HintInput::Touch, "Två fingrar", HintPicture::TwoFingers},
      {true, false, true, HintInput::KeyboardMouse, "Mellanslag + →",
       HintPicture::SpaceAndArrowKeys},
      {true, true, true, HintInput::KeyboardMouse, "", HintPicture::None},
      // Boosted before (a boost needs a press) but the rise was never stored: the rise shows.
      {false, true, true, HintInput::KeyboardMouse, kRiseKeys, HintPicture::SpaceKey},
  };
  for (const Case& c : cases) {
    PlayHint hint(c.riseDone, c.boostDone);
    hint.SetInput(c.input);
    if (c.boostOffered) hint.BoostReady();
    EXPECT_EQ(std::string(hint.Text()), c.text) << c.riseDone << c.boostDone << c.boostOffered;
    EXPECT_EQ(hint.Picture(), c.picture) << c.riseDone << c.boostDone << c.boostOffered;
  }
}

TEST(PlayHint, EachPartLeavesWhenFollowedAndIsFollowedOnce) {
  PlayHint hint(false, false);
  hint.SetInput(HintInput::Touch);
  EXPECT_EQ(std::string(hint.Text()), kRiseTouch);
  EXPECT_TRUE(hint.Rose());
  EXPECT_FALSE(hint.Rose());  // already followed: nothing new to store
  EXPECT_EQ(hint.Text(), "");
  hint.BoostReady();
  EXPECT_EQ(hint.Text(), "Två fingrar");
  // The input changes while the part shows: its words follow.
  hint.SetInput(HintInput::KeyboardMouse);
  EXPECT_EQ(hint.Text(), "Mellanslag + →");
  EXPECT_TRUE(hint.Boosted());
  EXPECT_FALSE(hint.Boosted());
  EXPECT_TRUE(hint.Done());
  EXPECT_EQ(hint.Text(), "");
}

TEST(PlayHint, ANewRoundWaitsForItsOwnReadyBoost) {
  PlayHint hint(true, false);
  hint.BoostReady();
  EXPECT_EQ(hint.Text(), "Mellanslag + →");
  hint.RoundWaiting();
  EXPECT_EQ(hint.Text(), "");
  hint.BoostReady();
  EXPECT_EQ(hint.Text(), "Mellanslag + →");
}

}  // namespace
}  // namespace ember
