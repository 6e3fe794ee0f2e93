#include "world/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "flow/game_session.h"

namespace ember {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// The golden ratio's fraction spreads the start phases of consecutive shakes evenly.
constexpr float kGoldenFraction = 0.618034f;

}  // namespace

bool CameraShake::Enabled() {
  return GameSession::Instance().CameraShakeEnabled();
}

void CameraShake::Kick(float distance, float now) {
  const float range = std::max(Range, 0.0001f);
  const float added = std::clamp(1 - distance / range, 0.f, 1.f);
  if (added <= 0) return;
  // Two blasts in quick succession shake harder than one, but never beyond full strength.
  strength_ = std::min(StrengthAt(now) + added, 1.f);
  kickTime_ = now;
  phase_ = std::fmod(phase_ + kGoldenFraction, 1.f);
}

float CameraShake::StrengthAt(float now) const {
  if (strength_ <= 0 || Seconds <= 0) return 0;
  const float left = std::clamp(1 - (now - kickTime_) / Seconds, 0.f, 1.f);
  return strength_ * left * left;
}

Vector2 CameraShake::OffsetAt(float now) const {
  const float strength = StrengthAt(now);
  if (strength <= 0) return {};
  // Squared, so that a distant blast barely nudges the picture while a near one shakes it.
  const float amplitude = MaxOffset * strength * strength;
  const float t = now - kickTime_;
  return {amplitude * std::sin(kTwoPi * (kFrequencyX * t + phase_)),
          amplitude * std::sin(kTwoPi * (kFrequencyY * t + 2 * phase_ + 0.25f))};
}

}  // namespace ember
