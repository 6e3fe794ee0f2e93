/*
 * Builds curves from keys and reads their value at a given time. Evaluate finds its segment by
 * binary search, which works only while keys_ is in rising time; the constructor and SortKeys sort
 * it, and AddKey inserts at the right place.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace ember {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Equal times would divide by zero in the slope, so only the start key remains and valueEnd is
  // dropped.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (!(time > first.time)) return first.value;  // also for NaN
  if (!(time < last.time)) return last.value;

  // The first key strictly after `time`; it is never the first key, and never past the end.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  // Here k0.time <= time < k1.time, so dt is above zero even when keys share a time; of such keys,
  // the last one starts the segment.
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  float dt = k1.time - k0.time;
  float t = (time - k0.time) / dt;
  float t2 = t * t;
  float t3 = t2 * t;
  // Tangents are slopes per unit of time, but t runs from 0 to 1, hence the factor dt. On a line
  // from (0, 0) to (2, 10) the slope 5 gives m0 = m1 = 10, and time 1 yields 1.25 + 5 - 1.25 = 5.
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  float h00 = 2 * t3 - 3 * t2 + 1;
  float h10 = t3 - 2 * t2 + t;
  float h01 = -2 * t3 + 3 * t2;
  float h11 = t3 - t2;
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

void AnimationCurve::SortKeys() {
  // A stable sort keeps keys of equal time in their given order, which decides the value on each
  // side of a jump.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

}  // namespace ember
