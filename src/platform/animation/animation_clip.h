#pragma once
// AnimationClip: a data asset (assets/animations/NAME.json) that moves component fields over
// time and calls methods at set moments.
//
//   { "type": "AnimationClip", "fields": {
//       "length": 1, "wrap": "Loop",
//       "curves": [ { "path": "Glow", "component": "CanvasGroup", "property": "alpha",
//                     "interpolation": "Smooth",
//                     "keys": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": 1 } ] } ],
//       "events": [ { "time": 1, "function": "Trigger", "parameter": "done" } ] } }
//
// A curve drives one number: a float or bool field, or one channel of a Vector2/Vector3/Color
// field (".x", ".y", ".z", ".r", ".g", ".b", ".a"), of the named component type on the object at
// `path` below the animator's object ("" is the animator's object itself), found through the
// component's Fields. "GameObject" / "active" switches the object on and off; a component's
// "enabled" goes through SetEnabled so its OnEnable/OnDisable run.
#include <string>
#include <vector>

#include "platform/data/data_asset.h"
#include "platform/data/data_error.h"
#include "platform/math/animation_curve.h"

namespace ember {

// Once: plays to the end and then leaves the fields alone (they keep the last pose).
// Loop: starts over at the end. ClampForever: holds the last pose, writing it every frame.
enum class AnimationWrap { Once, Loop, ClampForever };

// Linear: straight lines between keys. Smooth: cubic through the keys' tangents (0 tangents
// ease in and out). Constant: holds each key's value until the next. Bool targets always step.
enum class KeyInterpolation { Linear, Smooth, Constant };

struct AnimationCurveBinding {
  std::string path;       // child path from the animator's object, "" for itself
  std::string component;  // component type name, or "GameObject"
  std::string property;   // field name, with a channel for vectors and colours ("alpha", "color.a")
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  AnimationCurve curve;  // its keys are the binding's "keys"

  // `stepped` holds each key's value until the next whatever the interpolation (bool targets).
  float Evaluate(float time, bool stepped = false) const;

  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("component", component);
    v("property", property);
    v("interpolation", interpolation);
    curve.Fields(v);
  }
};

// Calls `function` on every component of the animator's object that has a method of that name
// (see platform/objects/methods.h), with `parameter` when the method takes an argument.
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string parameter;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("function", function);
    v("parameter", parameter);
  }
};

class AnimationClip : public DataAsset {
  EMBER_DATA_ASSET(AnimationClip)
  template <class V>
  void Fields(V& v) {
    v("length", length);
    v("wrap", wrap);
    v("curves", curves);
    v("events", events);
  }

  float length = 1;  // seconds
  AnimationWrap wrap = AnimationWrap::Once;
  std::vector<AnimationCurveBinding> curves;
  std::vector<AnimationEvent> events;

  bool loops() const { return wrap == AnimationWrap::Loop; }
  // Where in the clip a state that has played for `stateTime` seconds is.
  float SampleTime(float stateTime) const;
  // Whether a state that was evaluated at `stateTime` has written its last pose and lets go of
  // the fields (only a Once clip does).
  bool LetGoAfter(float stateTime) const;

  // Faults the loader cannot see: unknown component types, fields and channels, negative
  // lengths, events without a method of that name anywhere. `at` is the JSON path of the
  // clip's fields in `file` ("/fields").
  void Validate(const std::string& file, const std::string& at, DataErrors& errors) const;
};

}  // namespace ember

EMBER_ENUM_NAMES(::ember::AnimationWrap, "Once", "Loop", "ClampForever");
EMBER_ENUM_NAMES(::ember::KeyInterpolation, "Linear", "Smooth", "Constant");
