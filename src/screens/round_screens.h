#pragma once
// RoundScreens: the menu's screens reading the round. The round controller knows no screen; it
// tells what happens, and this shows it: as a round ends the HUD goes and the result screen is
// filled and shown, and at a restart's second stage the result screen hides. The menu owns it
// and it acts while that menu is the one (Menus::Instance).
#include "flow/level.h"
#include "platform/engine/event.h"
#include "platform/objects/ref.h"
#include "screens/ui_result.h"

namespace ember {

class Menus;

class RoundScreens {
 public:
  // Listens to the round for `menus`, from its creation on.
  void Listen(Menus& menus);

 private:
  bool IsTheMenus() const;
  void OnFinishing(Level::RoundEnd& end);
  void OnRestartSecondStage();

  Ref<Menus> menus_;
  Ref<UIResult> result_;  // found on the "Result" view at the first end of a round
  Subscription finishing_;
  Subscription secondStage_;
};

}  // namespace ember
