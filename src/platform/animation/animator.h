#pragma once
// Animator: plays an AnimatorController's states on its object and the objects below it.
// Each frame, in LateUpdate (after every Update, so triggers set in Update act in the same
// frame and the clip's values win over what Update wrote), it advances the current state by
// game time (Normal) or real time (UnscaledTime, so UI animates while the game is paused),
// fires the animation events the playhead crossed, takes at most one transition and writes
// the current state's clip.
#include <string>
#include <vector>

#include "platform/animation/animation_binding.h"
#include "platform/animation/animator_controller.h"
#include "platform/objects/behaviour.h"

namespace ember {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
// Views set this; there is no visibility test in the platform, so both animate while the
// animator is active and enabled.
enum class AnimatorCullingMode { AlwaysAnimate, CullCompletely };

class Animator : public Behaviour {
  EMBER_COMPONENT(Animator)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("controller", controller);
    v("updateMode", updateMode);
    v("cullingMode", cullingMode);
    v("keepStateOnDisable", keepStateOnDisable);
  }

  Ref<AnimatorController> controller;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  // When false, switching the animator off returns it to the default state with no trigger set.
  bool keepStateOnDisable = false;

  // Sets a trigger of the controller; it stays set until a transition takes it or
  // ResetTrigger. An unknown name is warned about and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // Starts `state` from its beginning at the next evaluation (warns about an unknown state).
  void Play(const std::string& state);
  // The state playing, or the one Play asked for; before the first evaluation, the default.
  std::string currentStateName() const;
  bool IsInState(const std::string& state) const;
  // Seconds the current state has played (times its speed).
  float stateTime() const { return stateTime_; }
  // stateTime over the clip's length.
  float normalizedTime() const;

  // Advances by `deltaTime` seconds now, as a frame would (0 applies triggers and the pose).
  void Evaluate(float deltaTime);

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void EnsureController();
  void Enter(int state);
  int FindTransition(float previousNormalized, float normalized, bool first) const;
  void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  void SendEvent(const AnimationClip& clip, const AnimationEvent& event);
  void ResetState();
  void Write(const AnimationClip& clip, float stateTime);

  const AnimatorController* boundController_ = nullptr;  // the states below index into it
  int state_ = -1;
  int pending_ = -1;  // asked for by Play, entered at the next evaluation
  float stateTime_ = 0;
  bool startPending_ = false;  // a state's first evaluation fires its events at time 0 too
  int generation_ = 0;         // changes whenever a state is entered or reset
  std::vector<std::string> setTriggers_;
  ClipBindings bindings_;
};

}  // namespace ember

EMBER_ENUM_NAMES(::ember::AnimatorUpdateMode, "Normal", "UnscaledTime");
EMBER_ENUM_NAMES(::ember::AnimatorCullingMode, "AlwaysAnimate", "CullCompletely");
