/*
 * Plays a controller's states on one object, one step per LateUpdate. A step settles which state
 * is current, advances its time, fires the events passed, writes the pose and then takes at most
 * one transition. SetTrigger and Play only leave requests that the step picks up. Event handlers
 * and written poses can call back into the animator, so Enter and ResetState raise generation_,
 * and the running step stops when it sees that number change.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"
#include "platform/objects/methods.h"
#include "platform/time/time.h"

namespace ember {

namespace {

// A frame that spans more loops than this (a tiny clip after a long stall) fires the events of
// the last ones only.
constexpr int kMaxLoopsPerStep = 64;

// A state without a usable clip counts as one second long, which keeps the divisions by length
// valid and lets exit times work: at speed 1, exit time 1 is reached after one second.
float LengthOf(const AnimationClip* clip) {
  return clip && clip->length > 0 ? clip->length : 1;
}

// An event's text as the argument its method takes.
bool ArgFromText(MethodArgKind kind, const std::string& text, MethodArg& out) {
  char* end = nullptr;
  switch (kind) {
    case MethodArgKind::String:
      out = text;
      return true;
    case MethodArgKind::Int: {
      errno = 0;
      long v = std::strtol(text.c_str(), &end, 10);
      out = static_cast<int>(v);
      // The whole text must be a number in range: "12" passes, while "12x" and an empty text fail.
      // `out` is written even then, so the caller must heed the result.
      return !text.empty() && *end == '\0' && errno == 0 && v >= INT_MIN && v <= INT_MAX;
    }
    case MethodArgKind::Float: {
      float v = std::strtof(text.c_str(), &end);
      out = v;
      return !text.empty() && *end == '\0';
    }
    case MethodArgKind::Bool:
      out = text == "true" || text == "1";
      return text == "true" || text == "false" || text == "1" || text == "0";
  }
  return false;
}

}  // namespace

void Animator::EnsureController() {
  const AnimatorController* now = controller.Get();
  if (now == boundController_) return;
  // State indexes and triggers belong to one controller, so a swap drops them all.
  boundController_ = now;
  ResetState();
}

void Animator::ResetState() {
  state_ = -1;
  pending_ = -1;
  stateTime_ = 0;
  startPending_ = false;
  setTriggers_.clear();
  bindings_.Clear();
  ++generation_;
}

void Animator::SetTrigger(const std::string& name) {
  // Binding first matters: otherwise the next step would notice the new controller and wipe the
  // trigger just set.
  EnsureController();
  if (!boundController_) {
    Debug::LogWarning(
        "Animator on " + gameObject()->name + " has no controller for trigger " + name, this);
    return;
  }
  if (!boundController_->HasTrigger(name)) {
    Debug::LogWarning("Animator on " + gameObject()->name + ": " + boundController_->name +
                          " has no trigger " + name,
                      this);
    return;
  }
  // Setting a trigger twice before it is used counts once. It stays set until a transition takes
  // it or it is reset.
  if (!IsTriggerSet(name)) setTriggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  // Quietly: resetting a trigger this controller does not have leaves nothing set anyway.
  std::erase(setTriggers_, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(setTriggers_.begin(), setTriggers_.end(), name) != setTriggers_.end();
}

void Animator::Play(const std::string& state) {
  EnsureController();
  const AnimatorState* s = boundController_ ? boundController_->FindState(state) : nullptr;
  if (!s || state.empty()) {
    Debug::LogWarning("Animator on " + gameObject()->name + " has no state " + state, this);
    return;
  }
  // The switch waits for the next step, or for the end of the current one when an event handler
  // calls this. The last call wins, and naming the current state restarts it.
  pending_ = static_cast<int>(s - boundController_->states.data());
}

std::string Animator::currentStateName() const {
  const AnimatorController* c = controller.Get();
  if (!c || c != boundController_) {
    const AnimatorState* d = c ? c->DefaultState() : nullptr;
    return d ? d->name : std::string();
  }
  // A requested state is already reported as the current one, before any step has entered it.
  int index = pending_ >= 0 ? pending_ : state_;
  if (index >= 0 && index < static_cast<int>(c->states.size())) return c->states[index].name;
  const AnimatorState* d = c->DefaultState();
  return d ? d->name : std::string();
}

bool Animator::IsInState(const std::string& state) const {
  std::string current = currentStateName();
  return !current.empty() && current == state;
}

float Animator::normalizedTime() const {
  const AnimatorController* c = boundController_;
  if (!c || state_ < 0 || state_ >= static_cast<int>(c->states.size())) return 0;
  // Grows past 1: 2.5 means halfway through the third pass of a loop.
  return stateTime_ / LengthOf(c->states[state_].clip.Get());
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  // Marks the coming step as the state's first, so that events and exit times at exactly 0 are not
  // passed over.
  startPending_ = true;
  ++generation_;
}

int Animator::FindTransition(float previousNormalized, float normalized, bool first) const {
  const AnimatorController& c = *boundController_;
  const AnimatorState& current = c.states[state_];
  bool loops = current.clip && current.clip->loops();
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    float e = t.exitTime;
    // Outside that looping case the condition stays true once reached, so a trigger set later can
    // still use the transition.
    if (!loops || e >= 1) return normalized >= e;
    // In a loop an exit time below 1 comes round once per loop: it counts in the step that
    // passes it.
    float k = std::floor(normalized - e);
    if (k < 0) return false;
    // With exit time 0.75, a step from 1.7 to 1.8 gives k = 1 and crosses 1.75, so it counts; the
    // next step, from 1.8 to 1.9, does not.
    return previousNormalized < k + e || (first && previousNormalized <= k + e);
  };
  auto fits = [&](const AnimatorTransition& t) {
    return (t.trigger.empty() || IsTriggerSet(t.trigger)) && exitReached(t);
  };
  // Any-state transitions go first, then those of the current state, each in list order. One whose
  // target state does not exist is passed over.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < c.transitions.size(); ++i) {
      const AnimatorTransition& t = c.transitions[i];
      bool fromAny = t.from == AnimatorTransition::kAnyState;
      if (pass == 0 ? !fromAny : (fromAny || t.from != current.name)) continue;
      // Without a trigger an Any transition would restart the state it leads to forever.
      if (fromAny && t.trigger.empty() && t.to == current.name) continue;
      if (fits(t) && c.FindState(t.to)) return static_cast<int>(i);
    }
  }
  return -1;
}

void Animator::SendEvent(const AnimationClip& clip, const AnimationEvent& event) {
  // Handlers may add or remove components: walk a copy.
  std::vector<Ref<Component>> targets;
  for (auto& c : gameObject()->components()) targets.emplace_back(c.get());
  bool received = false;
  for (Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
    const MethodInfo* method = ComponentRegistry::Shared().methods().Find(*c, event.function);
    if (!method) continue;
    // Set before the argument is converted, so an unsuitable parameter gives only its own warning,
    // not "no receiver" as well.
    received = true;
    std::vector<MethodArg> args;
    bool fits = method->parameters.size() <= 1;
    if (fits && method->parameters.size() == 1) {
      args.emplace_back();
      fits = ArgFromText(method->parameters[0], event.parameter, args[0]);
    }
    if (!fits) {
      Debug::LogWarning("Animation event " + event.function + " of " + clip.name + " on " +
                            gameObject()->name + ": " + method->Signature() + " cannot take \"" +
                            event.parameter + "\"",
                        this);
      continue;
    }
    method->call(*c, args);
  }
  if (!received)
    Debug::LogWarning("Animation event " + event.function + " of " + clip.name + " on " +
                          gameObject()->name + " has no receiver",
                      this);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  if (clip.events.empty() || to < from) return;
  struct Due {
    float at;
    std::size_t index;
  };
  std::vector<Due> due;
  // The start is left out except in a state's first step, because the step before already fired
  // what lay exactly there.
  auto crossed = [&](float at) { return (includeFrom ? at >= from : at > from) && at <= to; };
  float length = LengthOf(&clip);
  if (clip.loops()) {
    long firstLoop = static_cast<long>(std::floor(from / length));
    long lastLoop = static_cast<long>(std::floor(to / length));
    firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerStep);
    for (long k = firstLoop; k <= lastLoop; ++k)
      for (std::size_t i = 0; i < clip.events.size(); ++i) {
        // Event times are laid out along the state's total time. With length 1, a step from 0.9 to
        // 1.1 fires an event at 0.95 and then one at 0.05, placed at 1.05.
        float at = static_cast<float>(k) * length + clip.events[i].time;
        if (crossed(at)) due.push_back({at, i});
      }
  } else {
    for (std::size_t i = 0; i < clip.events.size(); ++i)
      if (crossed(clip.events[i].time)) due.push_back({clip.events[i].time, i});
  }
  // Being stable, the sort keeps an event at the end of one loop ahead of one at the start of the
  // next, though both fall on the same moment.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  int generation = generation_;
  for (const Due& d : due) {
    SendEvent(clip, clip.events[d.index]);
    // A handler that changed the state (Play, switching the animator off) ends this state's events.
    if (generation != generation_ || pending_ >= 0) return;
  }
}

void Animator::Evaluate(float deltaTime) {
  if (!isActiveAndEnabled()) return;
  EnsureController();
  const AnimatorController* c = boundController_;
  if (!c) return;
  int stateCount = static_cast<int>(c->states.size());
  if (pending_ >= stateCount || state_ >= stateCount) ResetState();  // the controller shrank
  if (pending_ >= 0) {
    Enter(pending_);
    pending_ = -1;
  } else if (state_ < 0) {
    const AnimatorState* d = c->DefaultState();
    if (!d) return;
    Enter(static_cast<int>(d - c->states.data()));
  }

  const AnimatorState* state = &c->states[state_];
  const AnimationClip* clip = state->clip.Get();
  float previous = stateTime_;
  // Time never runs backwards: a negative speed holds the state where it is.
  stateTime_ += std::max(0.0f, deltaTime * state->speed);
  bool first = startPending_;
  startPending_ = false;
  int generation = generation_;
  if (clip) FireEvents(*clip, previous, stateTime_, first);
  // After a reset state_ is -1, so going on would index outside the states.
  if (generation != generation_) return;  // an event switched us off or reset us

  // The pose of the state as it is now, also when it is left in this step: a state that
  // ends by its exit time is seen at its end.
  if (clip && (first || !clip->LetGoAfter(previous))) Write(*clip, stateTime_);
  if (generation != generation_) return;  // the pose switched the animator off

  // A Play from an event handler beats the transitions, whose triggers then stay set.
  int next = pending_;
  pending_ = -1;
  if (next < 0) {
    float length = LengthOf(clip);
    int t = FindTransition(previous / length, stateTime_ / length, first);
    if (t >= 0) {
      const AnimatorTransition& transition = c->transitions[t];
      if (!transition.trigger.empty()) ResetTrigger(transition.trigger);
      // FindTransition returns only transitions whose target exists, so this lookup cannot be
      // null.
      next = static_cast<int>(c->FindState(transition.to) - c->states.data());
    }
  }
  if (next < 0) return;
  Enter(next);
  // The new state's first pose shows in this same frame. Its events at time 0 wait for the next
  // step.
  if (const AnimationClip* entered = c->states[state_].clip.Get()) Write(*entered, 0);
}

void Animator::Write(const AnimationClip& clip, float stateTime) {
  // Curves are joined to their targets again only when the clip changes or a reset has cleared
  // them.
  if (bindings_.clip() != &clip) bindings_.Bind(*gameObject(), clip);
  bindings_.Apply(*gameObject(), clip.SampleTime(stateTime));
}

void Animator::LateUpdate() {
  Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                          : Time::deltaTime());
}

void Animator::OnDisable() {
  // Without keepStateOnDisable, set triggers are lost too, and the default state plays from its
  // start after enabling.
  if (!keepStateOnDisable) ResetState();
}

}  // namespace ember
