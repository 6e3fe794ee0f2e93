/*
 * Feeds the view's three events into Fire, which walks `events` and triggers every entry whose
 * moment matches. On an object without a View nothing is subscribed, so only Enable can fire.
 */
#include "ui/transition_view_trigger.h"

#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"

namespace ember {

void TransitionViewTrigger::Awake() {
  view_ = gameObject()->GetComponent<View>();
  if (!view_) return;
  onShow_ = view_->OnShow.Subscribe([this] { Fire(On::Show); });
  onHide_ = view_->OnHide.Subscribe([this] { Fire(On::Hide); });
  onBeginHide_ = view_->OnBeginHide.Subscribe([this] { Fire(On::BeginHide); });
}

void TransitionViewTrigger::OnEnable() {
  Fire(On::Enable);
}

void TransitionViewTrigger::Fire(On moment) const {
  for (const TransitionEvent& e : events)
    if (e.on == moment) e.Trigger();
}

}  // namespace ember
