#pragma once
// AnimatorController: a data asset (assets/animators/NAME.json) describing a state machine of
// clips.
//
//   { "type": "AnimatorController", "fields": {
//       "defaultState": "Idle",
//       "triggers": [ "Pulse" ],
//       "states": [ { "name": "Idle", "clip": { "asset": "animations/Idle" } },
//                   { "name": "Pulse", "clip": { "asset": "animations/Pulse" }, "speed": 2 } ],
//       "transitions": [ { "from": "Any", "to": "Pulse", "trigger": "Pulse" },
//                        { "from": "Pulse", "to": "Idle", "hasExitTime": true } ] } }
//
// A transition is taken when its trigger is set (if it names one) and its exit time has come
// (if it has one): the state's normalized time (seconds played * speed / clip length) reaches
// `exitTime`. In a looping state an exit time below 1 comes round again every loop. Transitions
// from "Any" are looked at before those of the current state, each list in file order; the
// first that fits is taken and consumes its trigger. Changes are instant (no blending).
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/data/data_asset.h"
#include "platform/data/data_error.h"

namespace ember {

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;  // none: the state holds still (its normalized time runs as 1 s)
  float speed = 1;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
  }
};

struct AnimatorTransition {
  static constexpr const char* kAnyState = "Any";
  std::string from;     // a state name, or "Any"
  std::string to;       // a state name
  std::string trigger;  // empty: no trigger needed
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the `from` state

  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("trigger", trigger);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
  }
};

class AnimatorController : public DataAsset {
  EMBER_DATA_ASSET(AnimatorController)
  template <class V>
  void Fields(V& v) {
    v("defaultState", defaultState);
    v("triggers", triggers);
    v("states", states);
    v("transitions", transitions);
  }

  std::string defaultState;  // empty: the first state
  std::vector<std::string> triggers;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // Null when there is no state of that name (an empty name finds the default state).
  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorState* DefaultState() const;
  bool HasTrigger(const std::string& name) const;

  // Names that do not fit together: unknown states and triggers, a transition that needs
  // neither trigger nor exit time (it would fire every frame), repeated state names.
  void Validate(const std::string& file, const std::string& at, DataErrors& errors) const;
};

}  // namespace ember
