#pragma once
// The fixed-substep integrator both springs share: the simulated time is cut into steps of
// `step` seconds (the remainder carried in `rest`), each a semi-implicit Euler step: velocity
// first (spring force, then damping), then the position.
namespace ember {

template <class T>
void StepSpring(T& current, T& velocity, const T& target, float spring, float damp, float& rest,
                float deltaTime, float step) {
  rest += deltaTime;
  while (rest > step) {
    rest -= step;
    velocity += (target - current) * spring * step;
    velocity *= 1 - damp * step;
    current += velocity * step;
  }
}

}  // namespace ember
