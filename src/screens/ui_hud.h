#pragma once
// UIHud: the screen shown during a run (the view "Hud"). It shows the distance flown in whole
// metres, the room the flame is in (numbered rooms get a running count: "Klassrum 2"), and
// whether the boost is ready: a filling gauge while it recharges, an animated badge once it is
// ready. Its pause button stops game time, opens the pause settings and fades the music out;
// closing the settings resumes half a second of real time later.
// It lies on the menu's "Hud" view; the menu's round screens drive it from the flame's
// notifications. Without a menu there is none.
#include <map>
#include <string>

#include "platform/animation/animator.h"
#include "platform/controls/image.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "platform/render/text.h"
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

 private:
  bool isShowingBoost_ = false;
  bool isResuming_ = false;                 // the resume after the pause settings closed is pending
  int lastDistance_ = -1;                   // the whole metres last written; never reset
  std::map<std::string, int> roomHistory_;  // numbered rooms shown in this run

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
  }

  // The HUD of the menu's "Hud" view; null when no menu is loaded or it has no HUD.
  static UIHud* Find();

  // Every frame, in metres; the text changes only with the whole-metre value.
  void SetDistance(float distance);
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

  bool IsShowingBoost() const { return isShowingBoost_; }
  bool IsResuming() const { return isResuming_; }

  void Awake() override;

 private:
  // The pause settings' close callback.
  void OnClosePauseMenu();
  // The pause panel's "Avsluta rundan": play goes on at once and the round ends as if caught.
  void OnEndRoundFromPause();
  void SetBoostObjects(bool ready);
};

}  // namespace ember
