#pragma once
// AudioSource: plays a clip through a mixer group, with volume, equal-power stereo pan and loop.
// Playback position follows real time since start-up on every backend, so a one-shot stops
// playing by itself also in headless runs and tests; the desktop device mixes the same voices.
// Deactivating or disabling the source stops it.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/objects/component.h"

namespace ember {

class AudioSystem;

class AudioSource final : public Component {
  EMBER_COMPONENT(AudioSource)

  Ref<AudioClip> clip;
  Ref<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the output
  bool playOnAwake = true;
  bool loop = false;
  float volume = 1.0f;     // 0 … 1, linear
  float panStereo = 0.0f;  // -1 left … 1 right

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("clip", clip);
    v("outputAudioMixerGroup", outputAudioMixerGroup);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
    v("volume", volume);
    v("panStereo", panStereo);
  }

  // Starts the clip from the beginning (or from the time set while stopped).
  void Play();
  void Stop();
  bool isPlaying() const;
  // Position in seconds; setting it while playing seeks.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  // The per-channel gains of a source: volume × pan law × group gain.
  static void PanGains(float pan, int channels, float& left, float& right);

 private:
  friend class AudioSystem;
  // Brings the position up to real time `now`; a one-shot that ran out stops here.
  void Advance(double now) const;

  mutable bool playing_ = false;
  mutable double position_ = 0;  // in clip frames
  mutable double anchor_ = 0;    // real time the position was last brought up to
  double startAt_ = 0;           // position the next Play starts from
  bool restartPending_ = false;  // the device must (re)start this voice
  bool stopPending_ = false;     // the device must silence this voice
  int slot_ = -1;                // voice slot on the device, -1 when none
  float sentLeft_ = -1, sentRight_ = -1;
  bool registered_ = false;
};

}  // namespace ember
