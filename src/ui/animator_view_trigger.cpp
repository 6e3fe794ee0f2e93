/*
 * Turns the moments of a view into animator triggers. Awake subscribes to the view's events,
 * OnEnable reports its own moment, and both routes end in Fire, which runs the matching records.
 */
#include "ui/animator_view_trigger.h"

#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"

namespace ember {
namespace {

std::string TextOf(const Animator* animator) {
  if (!animator) return "null";
  return animator->name() + " (" + std::string(animator->TypeName()) + ")";
}

}  // namespace

void AnimatorViewTrigger::AnimationEvent::Trigger() const {
  Animator* a = animator.Get();
  if (!a) return;
  // Set before the activity check, so an inactive object's animator gets the mode too.
  a->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  if (!a->gameObject()->activeInHierarchy()) return;
  a->SetTrigger(to);
  a->Evaluate(0);
}

void AnimatorViewTrigger::Awake() {
  view_ = gameObject()->GetComponent<View>();
  // Without a view the Enable records still fire, from OnEnable.
  if (!view_) return;
  onShow_ = view_->OnShow.Subscribe([this] { Fire(On::Show); });
  onHide_ = view_->OnHide.Subscribe([this] { Fire(On::Hide); });
  onBeginHide_ = view_->OnBeginHide.Subscribe([this] { Fire(On::BeginHide); });
}

void AnimatorViewTrigger::OnEnable() {
  Fire(On::Enable);
}

void AnimatorViewTrigger::Fire(On moment) {
  for (const AnimationEvent& e : events) {
    if (e.on != moment) continue;
    if (debug)
      Debug::Log(std::string("Trigger view.") + EnumNames<On>::kNames[static_cast<int>(e.on)] +
                 " > " + e.to + " " + TextOf(e.animator.Get()));
    if (OneActiveTriggerOnly) {
      // The reset goes to this event's animator, whichever animator fired the last trigger.
      if (!currentTrigger_.empty() && e.animator) e.animator->ResetTrigger(currentTrigger_);
      // Recorded even if the animator is missing or inactive. The reset comes before Trigger, so
      // firing the same name twice running still leaves it set.
      currentTrigger_ = e.to;
    }
    e.Trigger();
  }
}

}  // namespace ember
