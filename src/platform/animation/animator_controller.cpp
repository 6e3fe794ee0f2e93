/*
 * Looks up states and triggers by name and reports names in a controller's data that do not fit
 * together. The lookups return pointers into `states`, which the animator turns into indexes by
 * subtracting the start of the vector, so they hold only while that vector is unchanged.
 * Validation does not stop at the first fault, so one run lists them all.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <set>

namespace ember {

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  if (name.empty()) return DefaultState();
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
  if (states.empty()) return nullptr;
  if (defaultState.empty()) return &states.front();
  // A default name that matches no state gives null and does not fall back to the first state.
  for (const AnimatorState& s : states)
    if (s.name == defaultState) return &s;
  return nullptr;
}

bool AnimatorController::HasTrigger(const std::string& name) const {
  return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

void AnimatorController::Validate(const std::string& file, const std::string& at,
                                  DataErrors& errors) const {
  // FindState is not used for this test because it accepts an empty name as the default state;
  // here an empty `from` or `to` has to be reported.
  auto known = [&](const std::string& name) {
    return std::any_of(states.begin(), states.end(),
                       [&](const AnimatorState& s) { return s.name == name; });
  };
  if (states.empty()) errors.Add(file, JsonPath(at, "states"), "has no states");
  // Only usable names enter the set, and insert fails on a name already there: with two states
  // named "Idle" the second is reported and the first is not.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < states.size(); ++i) {
    std::string here = JsonPath(JsonPath(at, "states"), i);
    const AnimatorState& s = states[i];
    if (s.name.empty())
      errors.Add(file, JsonPath(here, "name"), "names no state");
    else if (s.name == AnimatorTransition::kAnyState)
      errors.Add(file, JsonPath(here, "name"), "\"Any\" stands for every state in transitions");
    else if (!seen.insert(s.name).second)
      errors.Add(file, JsonPath(here, "name"), "repeats the state \"" + s.name + "\"");
    if (s.speed < 0) errors.Add(file, JsonPath(here, "speed"), "must not be negative");
  }
  if (!defaultState.empty() && !known(defaultState))
    errors.Add(file, JsonPath(at, "defaultState"), "no state named \"" + defaultState + "\"");
  std::set<std::string> declared;
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    std::string here = JsonPath(JsonPath(at, "triggers"), i);
    if (triggers[i].empty())
      errors.Add(file, here, "names no trigger");
    else if (!declared.insert(triggers[i]).second)
      errors.Add(file, here, "repeats the trigger \"" + triggers[i] + "\"");
  }
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    std::string here = JsonPath(JsonPath(at, "transitions"), i);
    const AnimatorTransition& t = transitions[i];
    // "Any" is accepted as a source only; as a target it is looked up like other names and
    // reported, since no state should carry it.
    if (t.from != AnimatorTransition::kAnyState && !known(t.from))
      errors.Add(file, JsonPath(here, "from"), "no state named \"" + t.from + "\"");
    if (!known(t.to)) errors.Add(file, JsonPath(here, "to"), "no state named \"" + t.to + "\"");
    if (!t.trigger.empty() && !HasTrigger(t.trigger))
      errors.Add(file, JsonPath(here, "trigger"),
                 "no trigger named \"" + t.trigger + "\" in triggers");
    // A trigger and an exit time may be used together, and then both must be met; only having
    // neither is a fault.
    if (t.trigger.empty() && !t.hasExitTime)
      errors.Add(file, here, "needs a trigger or an exit time (it would fire every frame)");
    if (t.hasExitTime && t.exitTime < 0)
      errors.Add(file, JsonPath(here, "exitTime"), "must not be negative");
  }
}

}  // namespace ember
