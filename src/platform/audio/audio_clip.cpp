/*
 * Checks and trims the decoded samples once, then freezes them behind a shared pointer to const
 * that the accessors read.
 */
#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace ember {

AudioClip::AudioClip(std::string clipName, std::vector<float> data, int channels, int frequency)
    : name(std::move(clipName)) {
  if (channels < 1 || channels > 2) throw std::invalid_argument("a clip has 1 or 2 channels");
  if (frequency <= 0) throw std::invalid_argument("a clip needs a positive sample rate");
  auto s = std::make_shared<ClipSamples>();
  s->channels = channels;
  s->frequency = frequency;
  s->data = std::move(data);
  // A trailing partial frame is cut: 5 stereo values make 2 frames, so 4 values stay.
  s->data.resize(static_cast<std::size_t>(s->frames()) * channels);  // whole frames only
  samples_ = std::move(s);
}

float AudioClip::length() const {
  return static_cast<float>(static_cast<double>(samples()) / frequency());
}

}  // namespace ember
