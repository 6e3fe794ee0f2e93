#pragma once
// A volume a sound source is to have: one end of a sound fade.
#include "platform/audio/audio_source.h"
#include "platform/objects/ref.h"

namespace ember {

struct AudioVolumeChange {
  Ref<AudioSource> source;
  float volume = 0;  // 0 … 1

  AudioVolumeChange() = default;
  AudioVolumeChange(Ref<AudioSource> source, float volume)
      : source(std::move(source)), volume(volume) {}

  // `a`'s source at the volume t of the way from a to b (t clamped to [0, 1]).
  static AudioVolumeChange Lerp(const AudioVolumeChange& a, const AudioVolumeChange& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return AudioVolumeChange(a.source, a.volume + (b.volume - a.volume) * t);
  }
};

}  // namespace ember
