#pragma once
// AnimatorViewTrigger: fires animation triggers at the moments of the view on its object (the
// trigger switched on, the view's show, hide and begin-hide), in the order of `events`. With
// OneActiveTriggerOnly, each trigger it fires first resets the one it fired before.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/event.h"
#include "platform/objects/component.h"
#include "platform/objects/ref.h"
#include "ui/view.h"
#include "ui/view_moment.h"

namespace ember {

class AnimatorViewTrigger : public Component {
  EMBER_COMPONENT(AnimatorViewTrigger)

  // A designer's record "at this moment of the view, fire that trigger on that animator". It
  // lives in the trigger's class: the animation system has an AnimationEvent of its own (the
  // events a clip fires).
  struct AnimationEvent {
    Ref<Animator> animator;
    On on = On::Enable;
    std::string to;  // the trigger's name

    template <class V>
    void Fields(V& v) {
      v("animator", animator);
      v("on", on);
      v("to", to);
    }

    // Lets the animator animate off screen; then, if its object is active, fires the trigger
    // and evaluates at once so that it takes effect in this frame.
    void Trigger() const;
  };

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("events", events);
    v("debug", debug);
    v("OneActiveTriggerOnly", OneActiveTriggerOnly);
  }

  std::vector<AnimationEvent> events;
  bool debug = false;  // logs "Trigger view.<moment> > <trigger> <animator>" per event
  bool OneActiveTriggerOnly = false;

  const std::string& activeTrigger() const { return currentTrigger_; }

  void Awake() override;
  void OnEnable() override;

 private:
  void Fire(On moment);

  Ref<View> view_;
  std::string currentTrigger_;  // the trigger fired last while OneActiveTriggerOnly
  Subscription onShow_, onHide_, onBeginHide_;
};

}  // namespace ember
