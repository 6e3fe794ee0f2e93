#include "ui/transition_view_trigger.h"

#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"

namespace ember {

void TransitionViewTrigger::Awake() {
  view = gameObject()->GetComponent<View>();
  if (!view) return;
  onShow_ = view->OnShow.Subscribe([this] { Fire(On::Show); });
  onHide_ = view->OnHide.Subscribe([this] { Fire(On::Hide); });
  onBeginHide_ = view->OnBeginHide.Subscribe([this] { Fire(On::BeginHide); });
}

void TransitionViewTrigger::OnEnable() {
  Fire(On::Enable);
}

void TransitionViewTrigger::Fire(On moment) const {
  for (const TransitionEvent& e : events)
    if (e.on == moment) e.Trigger();
}

EMBER_REGISTER_COMPONENT(TransitionViewTrigger);

}  // namespace ember
