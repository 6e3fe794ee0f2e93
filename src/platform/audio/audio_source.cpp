#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {
double Now() {
  return Time::realtimeSinceStartupAsDouble();
}
AudioSystem* System() {
  return Engine::Exists() ? Engine::Current().GetOrAddSystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::PanGains(float pan, int channels, float& left, float& right) {
  pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
  constexpr float kQuarterPi = 0.78539816f;
  if (channels == 1) {
    // Equal power: the sum of the squared gains stays 1 across the whole sweep.
    float angle = (pan + 1.0f) * kQuarterPi;
    left = std::cos(angle);
    right = std::sin(angle);
  } else {
    // Stereo balance: the far side fades out on an equal-power curve, the near side stays.
    left = pan > 0 ? std::cos(pan * 2 * kQuarterPi) : 1.0f;
    right = pan < 0 ? std::cos(-pan * 2 * kQuarterPi) : 1.0f;
  }
}

void AudioSource::Advance(double now) const {
  if (!playing_) return;
  AudioClip* c = clip.Get();
  if (!c || c->samples() <= 0) {
    playing_ = false;
    return;
  }
  position_ += std::max(0.0, now - anchor_) * c->frequency();
  anchor_ = now;
  double length = static_cast<double>(c->samples());
  if (position_ >= length) {
    if (loop)
      position_ = std::fmod(position_, length);
    else
      playing_ = false;
  }
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // like the engine we mimic: a switched-off source is mute
  AudioClip* c = clip.Get();
  if (!c) return;
  playing_ = true;
  position_ = std::clamp(startAt_ * c->frequency(), 0.0, static_cast<double>(c->samples()));
  startAt_ = 0;
  anchor_ = Now();
  restartPending_ = true;
  stopPending_ = false;
  if (AudioSystem* s = System()) s->Register(this);
}

void AudioSource::Stop() {
  Advance(Now());
  if (playing_ || restartPending_) stopPending_ = true;
  playing_ = false;
  restartPending_ = false;
  position_ = 0;
}

bool AudioSource::isPlaying() const {
  Advance(Now());
  return playing_;
}

float AudioSource::time() const {
  Advance(Now());
  AudioClip* c = clip.Get();
  if (!c) return 0;
  return playing_ ? static_cast<float>(position_ / c->frequency()) : static_cast<float>(startAt_);
}

void AudioSource::SetTime(float seconds) {
  AudioClip* c = clip.Get();
  if (!c || !std::isfinite(seconds)) return;
  seconds = std::clamp(seconds, 0.0f, c->length());
  if (!isPlaying()) {
    startAt_ = seconds;
    return;
  }
  position_ = static_cast<double>(seconds) * c->frequency();
  anchor_ = Now();
  restartPending_ = true;  // the device seeks by restarting the voice there
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = System()) s->Register(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // The system sends the pending stop and then lets go of the source.
}

}  // namespace ember
