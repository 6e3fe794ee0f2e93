#pragma once
// UIHud: the screen shown during a run (the view "Hud"). It shows the distance flown in whole
// metres, the room the flame is in (numbered rooms get a running count: "Klassrum 2"), and
// whether the boost is ready: a filling gauge while it recharges, an animated badge once it is
// ready. Its pause button stops game time, opens the pause settings and fades the music out;
// closing the settings resumes half a second of real time later. It counts the matchboxes
// caught, says "Nytt rekord!" for a moment when the flame passes the stored record, and shows
// how to play (PlayHint) for the input last used until the player has risen and boosted once.
// It lies on the menu's "Hud" view; the menu's round screens drive it from the flame's
// notifications. Without a menu there is none.
#include <map>
#include <optional>
#include <string>

#include "platform/animation/animator.h"
#include "platform/controls/image.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "platform/render/text.h"
#include "screens/play_hint.h"
#include "ui/transition.h"

namespace ember {

class UIHud final : public Behaviour {
  EMBER_COMPONENT(UIHud)

  Ref<Text> FPS;  // hidden at creation, never written
  Ref<Text> Distance;
  Ref<Text> RoomName;
  Ref<Transition> RoomNameTransition;  // "ShowRoomName" and "HideRoomName"
  Ref<Transition> BoostTransition;     // "Enter", "ShowBoost" and "Leave"
  Ref<Animator> BoostAnimator;         // triggers "BoostReady" and "BoostNotReady"
  Ref<Image> BoostAmountImage;         // the cooldown gauge, filled 0 ... 1
  Ref<GameObject> ShowWhenBoostIsReady;
  Ref<GameObject> ShowWhenBoostIsNotReady;
  Ref<Text> Matchboxes;                 // the count of matchboxes caught in this round
  Ref<Transition> NewRecordTransition;  // "NewRecordEnter", "NewRecordShow", "NewRecordLeave"
  Ref<GameObject> Hint;                 // the how-to-play panel, shown while a part is due
  Ref<Transition> HintTransition;       // "HintEnter" and "HintShow"
  Ref<Text> HintText;
  // One picture per HintPicture, shown beside the text.
  Ref<GameObject> HintFinger;
  Ref<GameObject> HintTwoFingers;
  Ref<GameObject> HintSpace;
  Ref<GameObject> HintSpaceAndArrow;

 private:
  bool isShowingBoost_ = false;
  bool isResuming_ = false;                 // the resume after the pause settings closed is pending
  int lastDistance_ = -1;                   // the whole metres last written; never reset
  std::map<std::string, int> roomHistory_;  // numbered rooms shown in this run
  float roundRecord_ = 0;      // the stored record as this round began waiting; 0: none yet
  bool recordPassed_ = false;  // "Nytt rekord!" has been said in this round
  bool sayingNewRecord_ = false;
  int newRecordSaid_ = 0;  // counts the sayings, so a late leave of an earlier one does nothing
  std::optional<PlayHint> hint_;  // read from the stored settings at the first use
  std::string shownHint_;

 public:
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("FPS", FPS);
    v("Distance", Distance);
    v("RoomName", RoomName);
    v("RoomNameTransition", RoomNameTransition);
    v("BoostTransition", BoostTransition);
    v("BoostAnimator", BoostAnimator);
    v("BoostAmountImage", BoostAmountImage);
    v("ShowWhenBoostIsReady", ShowWhenBoostIsReady);
    v("ShowWhenBoostIsNotReady", ShowWhenBoostIsNotReady);
    v("Matchboxes", Matchboxes);
    v("NewRecordTransition", NewRecordTransition);
    v("Hint", Hint);
    v("HintTransition", HintTransition);
    v("HintText", HintText);
    v("HintFinger", HintFinger);
    v("HintTwoFingers", HintTwoFingers);
    v("HintSpace", HintSpace);
    v("HintSpaceAndArrow", HintSpaceAndArrow);
  }

  // The HUD of the menu's "Hud" view; null when no menu is loaded or it has no HUD.
  static UIHud* Find();

  // Every frame, in metres; the text changes only with the whole-metre value. Passing the
  // record this round began with says "Nytt rekord!", once a round.
  void SetDistance(float distance);
  // The matchboxes caught so far in this round.
  void SetMatchboxes(int count);
  // A new round waits to be played: no matchboxes yet, the record to pass is the stored one, and
  // the hint's boost part waits for a ready boost again.
  void OnRoundWaiting();
  // Entering a section with a name; an empty name is ignored.
  void SetRoomName(const std::string& roomName, bool isNumbered);
  // Boost ready / not ready, reported every physics step: only a change has effects.
  void ShowCanBoost();
  void HideCanBoost();
  // The cooldown's progress, 0 ... 1 (negative while the boost pushes; the image clamps).
  void SetBoostAmountPercent(float percent);
  // The run has ended: the badge and the room name go, the room counts start again.
  void OnFinish();
  // Bound to the pause button; Escape, P, back and a lost window focus press it too.
  void OnPauseButtonPressed();

  // Whether the boost is ready, every physics step (besides Show/HideCanBoost): during play the
  // hint's boost part comes with a ready boost and is followed once it has been used.
  void BoostReadinessForHint(bool ready);

  bool IsShowingBoost() const { return isShowingBoost_; }
  // The hint's text on screen; empty while none shows.
  const std::string& ShownHint() const { return shownHint_; }
  bool IsSayingNewRecord() const { return sayingNewRecord_; }
  bool IsResuming() const { return isResuming_; }

  void Awake() override;
  void Update() override;

 private:
  // The pause settings' close callback.
  void OnClosePauseMenu();
  // The pause panel's "Avsluta rundan": play goes on at once and the round ends as if caught.
  void OnEndRoundFromPause();
  void SetBoostObjects(bool ready);
  PlayHint& TheHint();
  // Which input the player used last, from what is held this frame.
  void SeeInput();
  // Stores what was just followed and puts the hint's present part on screen.
  void RefreshHint();
  void KeepHintFadingIn();
  void SayNewRecord();
};

}  // namespace ember
