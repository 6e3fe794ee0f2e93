#include "fire/fire_glow.h"

#include <cmath>
#include <cstdint>

#include "core/component_extensions.h"
#include "platform/objects/transform.h"
#include "platform/time/time.h"

namespace ember {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// The golden ratio's fraction spreads consecutive instance ids evenly over the cycle.
constexpr double kGoldenFraction = 0.6180339887498949;

}  // namespace

bool FireGlow::CarriesExtrasAt(float x) const {
  if (EveryNthColumn <= 1) return true;
  if (!(ColumnWidth > 0) || !std::isfinite(x)) return false;
  const double column = std::nearbyint(static_cast<double>(x) / ColumnWidth);
  // Columns left of 0 take their turn as those right of it do (-3, 0, 3, ...).
  return std::fmod(std::fabs(column), static_cast<double>(EveryNthColumn)) == 0;
}

void FireGlow::Awake() {
  const double id = static_cast<double>(GetInstanceID()) * kGoldenFraction;
  phase_ = static_cast<float>(id - std::floor(id));
  if (Light* light = Glow.Get()) restIntensity_ = light->intensity;
  Show(false);
}

// A copy taken back from the pool is placed after it is switched on: it shows nothing until
// the frame's late update has seen where it stands.
void FireGlow::OnEnable() {
  Show(false);
}

void FireGlow::LateUpdate() {
  const bool carries = CarriesExtrasAt(transform().position().x);
  if (carries != shown_) Show(carries);
  if (!shown_) return;
  if (Light* light = Glow.Get()) {
    const float dip = 0.5f + 0.5f * std::sin(kTwoPi * (Time::time() / kSwingSeconds + phase_));
    light->intensity = restIntensity_ * (1 - IntensityWobble * dip);
  }
}

void FireGlow::Show(bool shown) {
  shown_ = shown;
  if (Light* light = Glow.Get()) SetActiveIfNeeded(*light, shown);
  if (GameObject* smoke = Smoke.Get()) SetActiveIfNeeded(*smoke, shown);
}

}  // namespace ember
