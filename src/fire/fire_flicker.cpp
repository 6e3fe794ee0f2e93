#include "fire/fire_flicker.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/objects/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/time.h"

namespace ember {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// The golden ratio's fraction spreads consecutive instance ids evenly over the cycle.
constexpr double kGoldenFraction = 0.6180339887498949;

float Fraction(double x) {
  return static_cast<float>(x - std::floor(x));
}

}  // namespace

void FireFlicker::Awake() {
  phase_ = Fraction(static_cast<double>(GetInstanceID()) * kGoldenFraction);
  target_ = gameObject()->GetComponent<SpriteRenderer>();
  restScale_ = writtenScale_ = transform().localScale();
  if (SpriteRenderer* r = target_.Get()) restAlpha_ = writtenAlpha_ = r->color.a;
}

// A copy taken back from the pool shows its present frame at once, not the one it left with.
void FireFlicker::OnEnable() {
  Apply(Time::time());
}

void FireFlicker::Update() {
  Apply(Time::time());
}

void FireFlicker::Apply(float time) {
  // Time in flicker frames; the phase shifts the loop and both swings by its share of them.
  const double frames = static_cast<double>(time) * std::max(FramesPerSecond, 0.f);
  SpriteRenderer* r = target_.Get();
  if (r && !Sprites.empty()) {
    // The loop position is taken while still a double: a huge frame rate from a data file
    // (1e30) gives a count of frames beyond any integer.
    const auto count = static_cast<double>(Sprites.size());
    const double step = std::fmod(std::floor(frames + phase_ * count), count);  // 0 <= step < count
    const std::size_t index = step > 0 ? static_cast<std::size_t>(step) : 0;
    if (Sprite* frame = Sprites[index].Get()) r->sprite = frame;
  }

  Transform& t = transform();
  if (t.localScale() != writtenScale_) restScale_ = t.localScale();
  const float swing = std::sin(kTwoPi * Fraction(frames / kScaleSwingFrames + phase_));
  const float s = 1 + ScaleWobble * swing;
  writtenScale_ = {restScale_.x * s, restScale_.y * s, restScale_.z};
  t.SetLocalScale(writtenScale_);

  if (!r) return;
  if (r->color.a != writtenAlpha_) restAlpha_ = r->color.a;
  const float dip =
      0.5f + 0.5f * std::sin(kTwoPi * Fraction(frames / kAlphaSwingFrames + 2 * phase_));
  writtenAlpha_ = restAlpha_ * (1 - AlphaWobble * dip);
  r->color.a = writtenAlpha_;
}

}  // namespace ember
