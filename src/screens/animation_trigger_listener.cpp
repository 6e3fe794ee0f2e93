#include "screens/animation_trigger_listener.h"

#include "platform/animation/animator.h"
#include "platform/data/component_registry.h"
#include "platform/input/input.h"
#include "platform/objects/game_object.h"
#include "platform/objects/methods.h"
#include "ui/view_group.h"

namespace ember {

void AnimationTriggerListener::Trigger(const std::string& value) {
  OnTrigger.Invoke(value);
}

void AnimationTriggerListener::OnEnable() {
  skipped_ = false;
  // A skip stopped the cutscene's animation; the next showing plays it from the start.
  if (Animator* animator = gameObject()->GetComponent<Animator>()) animator->SetEnabled(true);
}

void AnimationTriggerListener::Update() {
  if (!skippable || skipped_) return;
  const bool pressed = Input::GetMouseButtonDown(0) || Input::GetKeyDown(KeyCode::Space) ||
                       Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape);
  if (!pressed) return;
  // While a screen is still coming or going, the next one would be refused: wait for it.
  if (ViewGroup* group = gameObject()->GetComponentInParent<ViewGroup>();
      group && group->IsAnyViewInTransition())
    return;
  skipped_ = true;
  // Stopped here, the animation cannot send its own end as a second signal.
  if (Animator* animator = gameObject()->GetComponent<Animator>()) animator->SetEnabled(false);
  Trigger(kSkipValue);
}

}  // namespace ember
