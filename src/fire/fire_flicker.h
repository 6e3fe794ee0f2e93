#pragma once
// FireFlicker: makes a small looping flame out of the SpriteRenderer on its object (the pooled
// flame visual of a burning tile). It steps through Sprites at FramesPerSecond and sways the
// object's scale and the renderer's alpha on slow sines. Every copy starts at its own phase,
// taken from its instance id rather than from Random, so that a burning floor does not flicker
// in step and the run's random draws stay as they were. Nothing moves faster than the frame
// rate: the sines take several frames per swing, so the flame never strobes.
#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"
#include "platform/render/sprite.h"

namespace ember {

class SpriteRenderer;

class FireFlicker final : public Behaviour {
  EMBER_COMPONENT(FireFlicker)

  // The frames of the loop, shown in order.
  std::vector<Ref<Sprite>> Sprites;
  float FramesPerSecond = 10;
  // How far the scale swings either way, as a fraction of the rest scale.
  float ScaleWobble = 0.12f;
  // How far the alpha dips below the rest alpha, as a fraction of it.
  float AlphaWobble = 0.15f;

  // Flicker frames per swing of the scale and of the alpha.
  static constexpr float kScaleSwingFrames = 8.3f;
  static constexpr float kAlphaSwingFrames = 5.9f;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Sprites", Sprites);
    v("FramesPerSecond", FramesPerSecond);
    v("ScaleWobble", ScaleWobble);
    v("AlphaWobble", AlphaWobble);
  }

  // This copy's phase in [0, 1).
  float Phase() const { return phase_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply(float time);

  Ref<SpriteRenderer> target_;
  float phase_ = 0;
  // The rest values, and what was last written over them: a scale or alpha that someone else
  // has set since becomes the new rest value.
  Vector3 restScale_{1, 1, 1};
  float restAlpha_ = 1;
  Vector3 writtenScale_{1, 1, 1};
  float writtenAlpha_ = 1;
};

}  // namespace ember
