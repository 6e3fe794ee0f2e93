/*
 * Answers what a clip yields at a given moment and checks that its data can work. During play, the
 * animator turns the time spent in a state into a clip time with SampleTime, curves are evaluated
 * there, and LetGoAfter says when writing stops. Validate is no part of playing: it collects every
 * fault it finds instead of stopping at the first.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_binding.h"
#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

float AnimationCurveBinding::Evaluate(float time, bool stepped) const {
  const std::vector<Keyframe>& keys = curve.keys();
  KeyInterpolation how = stepped ? KeyInterpolation::Constant : interpolation;
  if (how == KeyInterpolation::Smooth || keys.size() < 2) return curve.Evaluate(time);
  // The negated comparison also sends a NaN time to the first key.
  if (!(time > keys.front().time)) return keys.front().value;
  if (!(time < keys.back().time)) return keys.back().value;
  // Keys must be in time order. The key found lies strictly after `time` and the one before it
  // does not, so the division below never meets a zero span. With keys (0, 0) and (0.5, 1), time
  // 0.25 gives 0.5, or 0 when stepped.
  auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  if (how == KeyInterpolation::Constant) return k0.value;
  float t = (time - k0.time) / (k1.time - k0.time);
  return k0.value + (k1.value - k0.value) * t;
}

float AnimationClip::SampleTime(float stateTime) const {
  if (!(length > 0)) return 0;
  if (stateTime <= 0) return 0;
  // With length 1, a state time of 2.25 samples 0.25 in a loop, but 1 in the other modes.
  if (loops()) return std::fmod(stateTime, length);
  return std::min(stateTime, length);
}

bool AnimationClip::LetGoAfter(float stateTime) const {
  return wrap == AnimationWrap::Once && stateTime >= length;
}

void AnimationClip::Validate(const std::string& file, const std::string& at,
                             DataErrors& errors) const {
  if (!(length > 0)) errors.Add(file, JsonPath(at, "length"), "must be more than 0 seconds");
  std::string curvesAt = JsonPath(at, "curves");
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const AnimationCurveBinding& c = curves[i];
    std::string here = JsonPath(curvesAt, i);
    std::string why = CheckBinding(c);
    if (!why.empty()) {
      // A wrong type name is the component's fault, anything else the property's.
      bool typeFault = c.component != "GameObject" && why.rfind("unknown component", 0) == 0;
      errors.Add(file, JsonPath(here, typeFault ? "component" : "property"), why);
    }
    if (c.curve.keys().empty()) errors.Add(file, JsonPath(here, "keys"), "has no keys");
  }
  std::string eventsAt = JsonPath(at, "events");
  for (std::size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& e = events[i];
    std::string here = JsonPath(eventsAt, i);
    // Both ends are allowed, so an event may sit exactly at the clip's length.
    if (e.time < 0 || e.time > length)
      errors.Add(file, JsonPath(here, "time"), "lies outside the clip (0 to its length)");
    if (e.function.empty())
      errors.Add(file, JsonPath(here, "function"), "names no method");
    else if (!ComponentRegistry::Shared().methods().AnyNamed(e.function))
      errors.Add(file, JsonPath(here, "function"),
                 "no component has a method \"" + e.function + "\"");
  }
}

}  // namespace ember
