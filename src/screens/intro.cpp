/*
 * Waits each frame until the shown intro may leave, then sends its transitions to their Leave
 * states and schedules the main menu for when the slowest has ended.
 */
#include "screens/intro.h"

#include <algorithm>

#include "core/delayed_action.h"
#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"
#include "platform/time/time.h"
#include "screens/menus.h"
#include "ui/transition.h"
#include "ui/view_group.h"

namespace ember {

void Intro::Update() {
  if (!isIn_) return;
  ViewGroup* group = gameObject()->GetComponentInParent<ViewGroup>();
  if (group && group->IsAnyViewInTransition()) return;

  // The largest duration plus delay wins: 0.5 + 0 and 0.3 + 0.4 give 0.7; with no Leave state it
  // stays 0.
  float wait = 0;
  for (Transition* t : gameObject()->GetComponentsInChildren<Transition>()) {
    if (!t->isActiveAndEnabled()) continue;
    PositionAndScale* leave = t->GetState("Leave");
    if (!leave) continue;
    t->TransitionToState(*leave, leave->Duration);
    wait = std::max(wait, leave->Duration + leave->Delay);
  }
  DelayedAction::time()->At(Time::time() + wait, [] {
    if (Menus* menus = Menus::Instance.Get()) menus->GotoMainMenu();
  });
  isIn_ = false;
}

}  // namespace ember
