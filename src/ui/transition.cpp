/*
 * Runs one blend at a time. Starting a transition captures the element's look in from_, records
 * the target and sets isLerping_; LateUpdate then finds the target again each frame, blends by the
 * clock and writes the channels that are switched on. On the last frame it clears isLerping_ and
 * calls Complete, which raises the event and runs the callback. The instant path skips all this
 * and writes the state directly through Apply.
 */
#include "ui/transition.h"

#include <cmath>
#include <functional>
#include <utility>

#include "platform/controls/canvas_group.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/format/number_format.h"
#include "platform/objects/game_object.h"
#include "platform/time/time.h"
#include "ui/element_look.h"

namespace ember {

const char* Transition::StateName(State state) {
  // The range check keeps a bad stored value from indexing past the name table; it reads as "None"
  // instead.
  int i = static_cast<int>(state);
  if (i < 0 || i >= EnumNames<State>::kCount) return "None";
  return EnumNames<State>::kNames[i];
}

float Transition::Clock() {
  return Time::realtimeSinceStartup();
}

const PositionAndScale* Transition::GetState(std::string_view stateName) const {
  // The result points into the list, so it holds only until the list is next changed.
  for (const PositionAndScale& state : states)
    if (state.Name == stateName) return &state;
  return nullptr;
}

PositionAndScale* Transition::GetState(std::string_view stateName) {
  // Shares the const search; casting const away is valid because this overload is called on a
  // non-const object.
  return const_cast<PositionAndScale*>(std::as_const(*this).GetState(stateName));
}

bool Transition::TransitionToState(const std::string& stateName, float duration, Callback onDone) {
  gameObject()->SetActive(true);
  PositionAndScale* state = GetState(stateName);
  if (!state) return false;
  if (debug)
    Debug::Log(gameObject()->name + " TranstitionToState " + stateName + " x " +
               DefaultText(state->Position.x) + " is " +
               DefaultText(ReadElementPosition(transform()).x));
  TransitionToState(*state, duration, std::move(onDone));
  return true;
}

void Transition::TransitionToState(PositionAndScale& state, float duration, Callback onDone) {
  gameObject()->SetActive(true);
  // With 0.3 asked for, a state Duration of 0.5 gives 0.5, and one of 0 gives 0.3.
  const float effective = state.Duration > 0 ? state.Duration : duration;
  // Taken before anything moves, so replacing a running blend starts from its half-way look
  // without a jump.
  from_ = PositionAndScale(transform());
  // std::less orders pointers even to unrelated objects, which a plain < does not promise; a state
  // outside the list must compare reliably here.
  const std::less<const PositionAndScale*> before;
  const bool ours = !before(&state, states.data()) && before(&state, states.data() + states.size());
  // The third entry of the list gives index 2 and no outside pointer; a caller's own state gives
  // -1 and its address.
  targetIndex_ = ours ? static_cast<int>(&state - states.data()) : -1;
  targetOutside_ = ours ? nullptr : &state;
  // The delay is added to the start time, so a state with Delay 0.5 begins moving half a second
  // from now.
  lerp_ = LerpHelper<const PositionAndScale*>(&from_, &state, effective, Clock() + state.Delay);
  if (debug) {
    const float now = Clock();
    Debug::Log(gameObject()->name + " TransitionToState " + state.Name + " time " +
               DefaultText(now) + " norm: " + DefaultText(lerp_.GetNormalizedTime(now)) +
               " delay " + DefaultText(state.Delay));
  }
  isLerping_ = true;
  if (onDone) onDoneCustomCallback_ = std::move(onDone);
}

void Transition::TransitionFromTo(State from, State to, float duration) {
  if (PositionAndScale* state = GetState(StateName(from))) {
    if (debug) {
      std::string line = gameObject()->name + " TransitionFromTo " + StateName(from) + " -> " +
                         StateName(to) + " x " + DefaultText(state->Position.x) + " is " +
                         DefaultText(ReadElementPosition(transform()).x);
      if (UseAlpha) line += " alpha is " + DefaultText(canvasGroup()->alpha);
      Debug::Log(line);
    }
    // Must come before the call below, which captures the element's look as the start of the
    // blend.
    Apply(*state);
  }
  TransitionToState(StateName(to), duration, nullptr);
}

void Transition::TransitionInstant(const std::string& toState) {
  // Cleared before the lookup, so an unknown name also stops a running blend.
  isLerping_ = false;
  PositionAndScale* state = GetState(toState);
  if (!state) return;
  if (debug) Debug::Log(LookLine(" TransitionInstant ", toState, *state));
  Apply(*state);
  if (UseAlpha && debug)
    Debug::Log("Instance alpha " + DefaultText(canvasGroup()->alpha) + " " + gameObject()->name);
  if (debug) Debug::Log(LookLine(" After TransitionInstant ", toState, *state));
}

void Transition::TransitionInstant(State toState) {
  TransitionInstant(std::string(StateName(toState)));
}

std::string Transition::LookLine(const char* what, const std::string& stateName,
                                 const PositionAndScale& state) {
  std::string line = gameObject()->name + what + stateName + " x " + DefaultText(state.Position.x) +
                     " is " + DefaultText(ReadElementPosition(transform()).x);
  if (UseAlpha)
    line += " alpha " + DefaultText(state.Alpha) + " is " + DefaultText(canvasGroup()->alpha);
  return line;
}

// Channels that are switched off keep their present values, and an element without UseAlpha is not
// given a canvas group here.
void Transition::Apply(const PositionAndScale& state) {
  if (UseScale) transform().SetLocalScale(state.Scale3());
  if (UsePosition) WriteElementPosition(transform(), state.Position);
  if (UseAlpha) canvasGroup()->alpha = state.Alpha;
}

void Transition::AddState(const std::string& v) {
  PositionAndScale state;
  state.Name = v;
  state.Position = ReadElementPosition(transform());
  // Unlike the PositionAndScale constructor, this adds a canvas group when the element has none.
  state.Alpha = canvasGroup()->alpha;
  state.Scale = transform().localScale().x;
  // Growing the list may move its entries; a running blend survives because it keeps an index.
  states.push_back(std::move(state));
}

const PositionAndScale* Transition::target() const {
  if (targetOutside_) return targetOutside_;
  if (targetIndex_ >= 0 && targetIndex_ < static_cast<int>(states.size()))
    return &states[static_cast<std::size_t>(targetIndex_)];
  return nullptr;
}

CanvasGroup* Transition::canvasGroup() {
  if (CanvasGroup* cached = canvasGroup_.Get()) return cached;
  CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<CanvasGroup>();
  // Set only when the group is resolved, not on cached calls, so the per-frame alpha writes leave
  // later changes to these flags alone.
  group->blocksRaycasts = true;
  group->interactable = true;
  canvasGroup_ = group;
  return group;
}

void Transition::LateUpdate() {
  if (!isLerping_) return;
  const PositionAndScale* to = target();
  if (!to) {
    // The target state was removed from the list: there is nothing left to move towards.
    isLerping_ = false;
    return;
  }
  // Refreshed each frame, since the pointer stored at the start goes stale if the list has been
  // reallocated.
  lerp_.to = to;
  const float now = Clock();
  const bool complete = lerp_.IsComplete(now);
  // The completing frame shows the target itself, also after a zero duration (whose progress
  // would otherwise stay at a hair above 0).
  const float t = complete ? 1.0f : lerp_.GetNormalizedTime(now);
  PositionAndScale value;
  switch (easing) {
    case Easing::InOutQuad:
      value = PositionAndScale::QuadInOutLerp(lerp_.from, lerp_.to, t);
      break;
    case Easing::OutQuad:
      value = PositionAndScale::QuadOutLerp(lerp_.from, lerp_.to, t);
      break;
    default:
      value = PositionAndScale::Lerp(lerp_.from, lerp_.to, t);
      break;
  }
  // A NaN scale or x is skipped and the element keeps its last value; a NaN alpha takes the
  // target's alpha instead.
  if (UseScale && !std::isnan(value.Scale)) transform().SetLocalScale(value.Scale3());
  if (UsePosition && !std::isnan(value.Position.x))
    WriteElementPosition(transform(), value.Position);
  if (UseAlpha) {
    CanvasGroup* group = canvasGroup();
    if (std::isnan(value.Alpha)) {
      group->alpha = to->Alpha;
      if (debug)
        Debug::Log("NAN alpha. Using to: " + DefaultText(to->Alpha) + " " + gameObject()->name);
    } else {
      group->alpha = value.Alpha;
    }
    if (debug) Debug::Log("New alpha " + DefaultText(group->alpha) + " " + gameObject()->name);
  }
  // Must precede Complete: a listener or callback may start a new transition there, and clearing
  // the flag afterwards would stop it.
  isLerping_ = !complete;
  if (complete) Complete();
}

void Transition::Complete() {
  // The callback is taken out first: a listener of OnTransitionDone that starts a new transition
  // with a callback of its own keeps that one for its own completion.
  Callback callback = std::move(onDoneCustomCallback_);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
  // the old callback might seem still registered.
  onDoneCustomCallback_ = nullptr;
  OnTransitionDone.Invoke();
  // With nothing to run, a callback that a listener has just registered stays in place for the
  // next completion.
  if (!callback) return;
  // Set aside what a listener registered during the event, so that it is neither run now nor
  // replaced by what callback() registers.
  Callback forNextCompletion = std::move(onDoneCustomCallback_);
  onDoneCustomCallback_ = nullptr;
  callback();
  // A callback registered from inside the one that just ran goes with it.
  onDoneCustomCallback_ = std::move(forNextCompletion);
}

}  // namespace ember
