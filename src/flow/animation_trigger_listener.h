#pragma once
// AnimationTriggerListener: sits on an animated object of a cutscene; the animation's event at
// the end of the cutscene calls Trigger, and whoever waits for the cutscene listens to OnTrigger.
#include <string>

#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"

namespace ember {

class AnimationTriggerListener final : public Behaviour {
  EMBER_COMPONENT(AnimationTriggerListener)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }

  Event<std::string> OnTrigger;

  // Called by an animation event; the value is whatever the animation put there.
  void Trigger(const std::string& value) { OnTrigger.Invoke(value); }
};

}  // namespace ember
