/*
 * Supplies what the animation tests animate and call. Glow exposes fields of several types through
 * Fields, and the names given there are the ones a curve's property must use. Receiver turns each
 * event call into a line of text that a test can compare. The builders return filled-in structs by
 * value, ready to be listed in a clip or controller.
 */
#pragma once
// Components a clip can move and call, and small builders for clips and controllers.
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/objects/behaviour.h"

namespace ember::animtest {

// A struct within a component, so that a property can be a path of two names, as in "fill.amount".
struct Fill {
  float amount = 1;
  template <class V>
  void Fields(V& v) {
    v("amount", amount);
  }
};

// Stands in for a UI element: a fading alpha, a colour, a flag, and fields that cannot be
// animated.
class Glow : public Behaviour {
  EMBER_COMPONENT(Glow)
  float alpha = 1;
  Color tint = Color::white();
  bool lit = false;
  int count = 0;
  std::string label;
  Fill fill;
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("alpha", alpha);
    v("tint", tint);
    v("lit", lit);
    v("count", count);
    v("label", label);
    v("fill", fill);
  }
  // Not passed to Fields, so no curve or data file can change the count.
  int disables = 0;
  void OnDisable() override { ++disables; }
};

// Writes down the animation events it receives.
class Receiver : public Behaviour {
  EMBER_COMPONENT(Receiver)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }
  std::vector<std::string> heard;
  void OnTrigger(const std::string& value) { heard.push_back("OnTrigger " + value); }
  void Ping() { heard.push_back("Ping"); }
  // Takes an int, so the event's text has to be converted first: "3" arrives as 3.
  void SetLevel(int level) { heard.push_back("SetLevel " + std::to_string(level)); }
};

inline AnimationCurveBinding Curve(std::string path, std::string component, std::string property,
                                   std::vector<std::pair<float, float>> keys,
                                   KeyInterpolation interpolation = KeyInterpolation::Linear) {
  AnimationCurveBinding c;
  c.path = std::move(path);
  c.component = std::move(component);
  c.property = std::move(property);
  c.interpolation = interpolation;
  for (auto [t, v] : keys) c.curve.AddKey(t, v);
  return c;
}

inline AnimationEvent Event(float time, std::string function, std::string parameter = "") {
  AnimationEvent e;
  e.time = time;
  e.function = std::move(function);
  e.parameter = std::move(parameter);
  return e;
}

// Keeps only the pointer, so the clip must outlive the state.
inline AnimatorState State(std::string name, AnimationClip* clip, float speed = 1) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = clip;
  s.speed = speed;
  return s;
}

// exitTime is a fraction of the state's length, not seconds: 1 on a clip of 0.5 s means 0.5 s.
inline AnimatorTransition Transition(std::string from, std::string to, std::string trigger,
                                     bool hasExitTime = false, float exitTime = 1) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.trigger = std::move(trigger);
  t.hasExitTime = hasExitTime;
  t.exitTime = exitTime;
  return t;
}

}  // namespace ember::animtest
