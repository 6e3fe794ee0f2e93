#pragma once
// A damped spring pulling one value towards `target`. It steps itself in fixed 1 ms steps and
// carries the remainder to the next call, so its motion does not depend on the frame rate.
namespace ember {

class SpringOne {
 public:
  SpringOne() = default;
  SpringOne(float spring, float damp) : spring(spring), damp(damp) {}

  float target = 0;
  float current = 0;
  float velocity = 0;  // units per second
  float spring = 100;  // acceleration per unit of distance to the target
  float damp = 20;     // fraction of the velocity removed per second (critical with the defaults)

  // Advances by `deltaTime` seconds and returns `current`.
  float Update(float deltaTime);
  // Jumps to the target and stops.
  void Snap();

  // Simulated time not yet stepped (between 0 and one step after Update).
  float rest() const { return rest_; }

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("current", current);
    v("velocity", velocity);
    v("spring", spring);
    v("damp", damp);
  }

  static constexpr float kStep = 0.001f;

 private:
  float rest_ = 0;
};

}  // namespace ember
