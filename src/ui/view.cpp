#include "ui/view.h"

#include "core/sounds.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/controls/canvas_group.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"
#include "ui/transition.h"

namespace ember {
namespace {

constexpr float kAmbienceCrossfade = 1;
constexpr float kSnapshotTransition = 1;

// Whether a started transition will get to its completion: it runs only while it is switched on
// and its object is active, and starting it activates the object but not its parents.
bool WillComplete(const Transition& t, const std::string& stateName) {
  if (!t.enabled() || !t.GetState(stateName)) return false;
  const Transform* parent = t.transform().parent();
  return !parent || parent->gameObject()->activeInHierarchy();
}

}  // namespace

std::vector<Transition*> View::TransitionsBelow() const {
  return gameObject()->GetComponentsInChildren<Transition>(true);
}

void View::SetAnimatorsAlwaysAnimate(bool always) const {
  for (Animator* animator : gameObject()->GetComponentsInChildren<Animator>(true))
    animator->cullingMode =
        always ? AnimatorCullingMode::AlwaysAnimate : AnimatorCullingMode::CullCompletely;
}

void View::SetInteractable(bool interactable) {
  CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>();
  if (!group && interactable) return;
  if (!group) group = gameObject()->AddComponent<CanvasGroup>();
  group->interactable = interactable;
}

void View::SetVisibilityInstant(bool visible) {
  wantedVisibility_ = visible;
  SetInteractable(visible);
  gameObject()->SetActive(visible);
  if (visible) {
    for (Transition* t : TransitionsBelow()) t->TransitionInstant(Transition::State::Show);
  } else {
    SetAnimatorsAlwaysAnimate(false);
  }
  OnSetVisibilityInstant.Invoke(visible);
}

void View::SetVisibility(bool visible, bool backwards) {
  wantedVisibility_ = visible;
  if (debug) Debug::Log("SetVisibility " + gameObject()->name + " " + (visible ? "True" : "False"));
  const bool wasActive = gameObject()->activeSelf();
  if (visible) {
    if (!wasActive) gameObject()->SetActive(true);
    Show(backwards);
  } else if (wasActive) {
    // A leaving screen takes no more presses, from the pointer or the keys.
    SetInteractable(false);
    const std::string goal = backwards ? "Enter" : "Leave";
    // The hide completes with the first transition that gets there; a view whose elements
    // cannot leave (no such state, switched off) hides at once rather than staying up.
    bool completionGiven = false;
    for (Transition* t : TransitionsBelow()) {
      Transition::Callback done;
      if (!completionGiven && WillComplete(*t, goal)) {
        completionGiven = true;
        done = [self = Ref<View>(this)] {
          if (self) self->HideIfWanted();
        };
      }
      t->TransitionToState(goal, TransitionDuration, std::move(done));
    }
    if (!completionGiven) Hide();
    OnBeginHide.Invoke();
  }
  OnSetVisibility.Invoke(visible);
}

void View::Show(bool backwards) {
  if (debug) Debug::Log("Show " + gameObject()->name);
  SetInteractable(true);
  const Transition::State entry = backwards ? Transition::State::Leave : Transition::State::Enter;
  for (Transition* t : TransitionsBelow())
    t->TransitionFromTo(entry, Transition::State::Show, TransitionDuration);
  SetAnimatorsAlwaysAnimate(true);
  if (ChangeAmbience)
    Sounds::PlayGroup(std::vector<std::string>(Ambience), "Ambience", kAmbienceCrossfade);
  if (!snapShot.empty()) {
    AudioMixer& mixer = Engine::Current().GetOrAddSystem<AudioSystem>()->mixer();
    if (AudioMixerSnapshot* snapshot = mixer.FindSnapshot(snapShot))
      snapshot->TransitionTo(kSnapshotTransition);
    else
      Debug::LogWarning("Could not find snapshot: " + snapShot);
  }
  OnShow.Invoke();
}

void View::Hide() {
  if (debug) Debug::Log("Hide " + gameObject()->name);
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
  SetAnimatorsAlwaysAnimate(false);
  OnHide.Invoke();
}

void View::HideIfWanted() {
  if (!wantedVisibility_) Hide();
}

}  // namespace ember
