#pragma once
// AudioClip: a loaded sound, kept as interleaved float samples in [-1, 1]. The samples are
// shared immutably with the mixing thread, so a clip may be dropped while a voice still plays it.
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/object.h"

namespace ember {

struct ClipSamples {
  std::vector<float> data;  // interleaved, `channels` values per frame
  int channels = 1;
  int frequency = 44100;
  long long frames() const {
    return channels > 0 ? static_cast<long long>(data.size()) / channels : 0;
  }
};

class AudioClip final : public Object {
 public:
  // `data` is interleaved; channels must be 1 or 2, frequency positive.
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

  std::string name;
  int channels() const { return samples_->channels; }
  int frequency() const { return samples_->frequency; }
  // Length in sample frames and in seconds.
  long long samples() const { return samples_->frames(); }
  float length() const;
  const std::vector<float>& data() const { return samples_->data; }
  const std::shared_ptr<const ClipSamples>& shared() const { return samples_; }

 private:
  std::shared_ptr<const ClipSamples> samples_;
};

}  // namespace ember
