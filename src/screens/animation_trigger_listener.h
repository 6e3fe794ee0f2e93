#pragma once
// AnimationTriggerListener: sits on the animated object of a cutscene; the animation's event at
// the end of the cutscene calls Trigger, and whoever waits for the cutscene listens to OnTrigger.
// A skippable cutscene also ends at the first tap, click or key (Space, Return, Escape) after it
// was shown, once, and not while a screen of its view group is still coming or going; the skip
// stops the animation on the same object, so its own end is not sent as well.
#include <string>

#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"

namespace ember {

class AnimationTriggerListener final : public Behaviour {
  EMBER_COMPONENT(AnimationTriggerListener)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("skippable", skippable);
  }

  Event<std::string> OnTrigger;
  bool skippable = false;

  // Called by an animation event; the value is whatever the animation put there.
  void Trigger(const std::string& value);

  void OnEnable() override;
  void Update() override;

  // The value a skip passes on.
  static constexpr const char* kSkipValue = "skip";

 private:
  bool skipped_ = false;
};

}  // namespace ember
