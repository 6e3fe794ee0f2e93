#pragma once
// TransitionViewTrigger: runs chosen transitions at the moments of the view on its object (the
// trigger switched on, the view's show, hide and begin-hide), in the order of `events`.
#include <vector>

#include "platform/engine/event.h"
#include "platform/objects/component.h"
#include "platform/objects/ref.h"
#include "ui/transition_event.h"
#include "ui/view.h"

namespace ember {

class TransitionViewTrigger : public Component {
  EMBER_COMPONENT(TransitionViewTrigger)
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("events", events);
  }

  std::vector<TransitionEvent> events;

  void Awake() override;
  void OnEnable() override;

 private:
  void Fire(On moment) const;

  Ref<View> view_;
  Subscription onShow_, onHide_, onBeginHide_;
};

}  // namespace ember
