#pragma once
// RoundScreens: the menu's screens reading the round. The round controller and the flame know no
// screen; they tell what happens, and this shows it: the HUD takes the flame's distance, rooms
// and boost readiness, the matchboxes caught and each new round's waiting, and clears at its
// stop; as a round ends the HUD goes and the result screen is filled and shown, and at a
// restart's second stage the result screen hides. The menu owns it and it acts while that menu
// is the one (Menus::Instance).
#include "flow/level.h"
#include "platform/engine/event.h"
#include "platform/objects/ref.h"
#include "screens/ui_hud.h"
#include "screens/ui_result.h"

namespace ember {

class Menus;

class RoundScreens {
 public:
  // Listens to the round for `menus`, from its creation on.
  void Listen(Menus& menus);

 private:
  bool IsTheMenus() const;
  // The HUD of the menu's "Hud" view; null while this is not the menu or it has none.
  UIHud* Hud();
  void OnFinishing(Level::RoundEnd& end);
  void OnRestartSecondStage();

  Ref<Menus> menus_;
  Ref<UIHud> hud_;
  Ref<UIResult> result_;  // found on the "Result" view at the first end of a round
  Subscription finishing_;
  Subscription secondStage_;
  Subscription distance_;
  Subscription section_;
  Subscription boostReadiness_;
  Subscription boostCharge_;
  Subscription stopped_;
  Subscription pickups_;
  Subscription stateChanged_;
};

}  // namespace ember
