#pragma once
// View: the root of one screen (menu, HUD, result, pause panel ...). It shows and hides the
// screen, animated through the Transitions below it or at once, switches the screen's ambience
// and mixer snapshot when shown, and raises events that triggers on the same object act on.
// "Below the view" is its own object and every descendant, active or not, in hierarchy order.
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/objects/component.h"
#include "platform/objects/ref.h"

namespace ember {

class Animator;
class Transition;

class View : public Component {
  EMBER_COMPONENT(View)
  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("snapShot", snapShot);
    v("ChangeAmbience", ChangeAmbience);
    v("Ambience", Ambience);
    v("debug", debug);
  }

  // Passed to every transition a view starts; a state's own Duration wins.
  static inline float TransitionDuration = 0.3f;

  // The snapshot of the game's mixer ("Paused") moved to over 1 s when the view is shown;
  // empty: the mixer is left as it is. Named, like sounds, so that scenes can set it.
  std::string snapShot;
  bool ChangeAmbience = false;  // showing cross-fades the "Ambience" group to `Ambience`
  std::vector<std::string> Ambience;
  bool debug = false;  // logs "SetVisibility ", "Show " and "Hide " lines

  Event<bool> OnSetVisibilityInstant;  // after every instant change, with the visibility asked
  Event<bool> OnSetVisibility;         // after every animated request, with the visibility asked
  Event<> OnShow;                      // an animated show has started
  Event<> OnHide;                      // a hide has deactivated the view
  Event<> OnBeginHide;                 // an animated hide of an active view has started

  // Shows (transitions jump to "Show") or hides at once.
  void SetVisibilityInstant(bool visible);
  void SetVisibility(bool visible) { SetVisibility(visible, false); }
  // `backwards` shows entering from "Leave" and hides leaving towards "Enter".
  void SetVisibility(bool visible, bool backwards);

  bool wantedVisibility() const { return wantedVisibility_; }

 private:
  // Whether the screen's controls take presses (a CanvasGroup on the view, made when needed).
  void SetInteractable(bool interactable);
  void Show(bool backwards);
  void Hide();
  void HideIfWanted();
  std::vector<Transition*> TransitionsBelow() const;
  void SetAnimatorsAlwaysAnimate(bool always) const;

  bool wantedVisibility_ = false;  // a hide completes only while this is still false
};

}  // namespace ember
