#pragma once
// Transition: moves, scales and fades a UI element (or any scene object) between its named
// states. A transition to a state blends from the look the element has at the start towards
// that state, once per frame after all updates, on real time since start-up: UI keeps moving
// while the game is paused. When the blend completes, OnTransitionDone is raised and then the
// one-shot callback of the start that registered it runs.
//
// Views drive every element's "Enter", "Show" and "Leave"; screens add their own states.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lerp_helper.h"
#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "ui/position_and_scale.h"

namespace ember {

class CanvasGroup;

enum class TransitionState { Enter = 0, Show = 1, Leave = 2, None = 3 };
enum class TransitionEasing { Linear = 0, InOutQuad = 1, OutQuad = 2 };

}  // namespace ember
EMBER_ENUM_NAMES(ember::TransitionState, "Enter", "Show", "Leave", "None");
EMBER_ENUM_NAMES(ember::TransitionEasing, "Linear", "InOutQuad", "OutQuad");
namespace ember {

class Transition : public Behaviour {
  EMBER_COMPONENT(Transition)
  using State = TransitionState;  // None: no element has it, so it stands for "no state"
  using Easing = TransitionEasing;
  using Callback = std::function<void()>;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("easing", easing);
    v("states", states);
    v("UseAlpha", UseAlpha);
    v("UsePosition", UsePosition);
    v("UseScale", UseScale);
    v("blocksViewChange", blocksViewChange);
    v("debug", debug);
  }

  Event<> OnTransitionDone;  // every completed animated transition
  Easing easing = Easing::Linear;
  std::vector<PositionAndScale> states;  // searched in order
  bool UseAlpha = false;                 // through the element's canvas group
  bool UsePosition = true;
  bool UseScale = true;
  bool blocksViewChange = true;  // while running, the view group refuses to switch views
  bool debug = false;

  // Animates to the named state. An unknown name only activates the element: a running
  // transition goes on and `onDone` is dropped. Returns whether the state was found.
  bool TransitionToState(const std::string& stateName, float duration, Callback onDone = nullptr);
  // Animates to `state`: the state's own Duration when above 0, otherwise `duration`; the
  // movement begins after the state's Delay. The element's object is activated. A running
  // transition is replaced from wherever the element is now. A given `onDone` replaces the
  // registered callback; without one, a registered callback stays and runs at this completion.
  // A state that is not one of `states` must outlive the transition.
  void TransitionToState(PositionAndScale& state, float duration, Callback onDone = nullptr);
  // The first state of that name; null if there is none.
  PositionAndScale* GetState(std::string_view stateName);
  const PositionAndScale* GetState(std::string_view stateName) const;
  // Snaps to `from` when the element has it, then animates to `to`.
  void TransitionFromTo(State from, State to, float duration);
  // Applies the state at once. A running transition stops where it is, without completion;
  // its callback stays registered. The object's activation is left alone.
  void TransitionInstant(const std::string& toState);
  void TransitionInstant(State toState);

  bool isLerping() const { return isLerping_; }
  const LerpHelper<const PositionAndScale*>& lerp() const { return lerp_; }
  bool hasDoneCallback() const { return static_cast<bool>(onDoneCustomCallback_); }

  // Authoring: appends a state holding the element's present look.
  void AddState(const std::string& v);

  static const char* StateName(State state);
  // The transition clock: real seconds since start-up, read afresh.
  static float Clock();

  void LateUpdate() override;

 private:
  CanvasGroup* canvasGroup();
  const PositionAndScale* target() const;
  void Apply(const PositionAndScale& state);
  void Complete();
  std::string LookLine(const char* what, const std::string& stateName,
                       const PositionAndScale& state);

  PositionAndScale from_;  // the look at the start of the running blend
  LerpHelper<const PositionAndScale*> lerp_;
  // The target: an index into `states` (robust to the list growing), or a caller's state.
  int targetIndex_ = -1;
  const PositionAndScale* targetOutside_ = nullptr;
  bool isLerping_ = false;
  Callback onDoneCustomCallback_;
  Ref<CanvasGroup> canvasGroup_;
};

}  // namespace ember
