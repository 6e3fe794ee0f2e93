#pragma once
// AnimationCurve: a float -> float curve given by keys (time, value, inTangent, outTangent) and
// evaluated piecewise as cubic Hermite splines between neighbouring keys. Before the first key
// the curve holds the first value, after the last key the last value. A key whose tangent on
// the side of a segment is infinite makes that segment a step (it holds the left key's value).
// Designers set curves in data files: { "keys": [ { "time": 0, "value": 1, ... }, ... ] }.
#include <utility>
#include <vector>

namespace ember {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key

  Keyframe() = default;
  Keyframe(float time, float value, float inTangent = 0, float outTangent = 0)
      : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd), flat beyond both ends.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same value everywhere between and beyond the two times.
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 for a curve without keys; the only key's value for a curve with one. Allocation-free.
  float Evaluate(float time) const;

  // Inserts the key keeping the keys in rising time; returns its index.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  // Keys read from data may come in any order; evaluation needs them in rising time.
  void SortKeys();

  template <class V>
  void Fields(V& v) {
    v("keys", keys_);
    SortKeys();
  }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace ember
