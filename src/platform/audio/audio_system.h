#pragma once
// The audio system: once per frame, after LateUpdate, brings every source's playback up to real
// time, moves the mixers' snapshot transitions on, and hands the voices' changes to the mixing
// side. With a device open (the desktop) an SDL callback mixes them; without one (headless runs
// and tests) nothing is heard, but positions and is-playing advance the same, and Render() mixes
// on the calling thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/voice_mixer.h"
#include "platform/audio/wav_reader.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/result.h"

namespace ember {

class AudioSource;
class AudioDevice;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The game's mixer: "Master" with the groups "Music" and "Sfx", the exposed parameters
  // "MusicVolume" and "SfxVolume", and the snapshots "Default" and "Paused".
  AudioMixer& mixer();
  AudioMixer* AddMixer(std::string name);

  // A clip read from a WAV file, loaded once per path.
  Result<AudioClip*> LoadClip(const std::string& path, const std::string& name);
  // The same from what was read from `path` already (on a worker thread, say).
  Result<AudioClip*> LoadClip(const std::string& path, const std::string& name, WavResult read);
  // A clip made from samples (synthesised in code or in tests); the system owns it.
  AudioClip* AddClip(std::string name, std::vector<float> data, int channels, int frequency);

  // Opens the default output device (SDL); false when there is none.
  bool OpenDevice();
  void CloseDevice();
  bool hasDevice() const { return device_ != nullptr; }
  int outputRate() const { return voices_.outputRate(); }

  // Without a device: mixes `frames` stereo frames of what plays now into `out`.
  bool Render(float* out, int frames);
  int activeVoices() const { return voices_.activeVoices(); }

  void LateFrame() override;
  void OnComponentDestroyed(Component* c) override;

 private:
  friend class AudioSource;
  void Register(AudioSource* source);
  void Sync(AudioSource& s, double now);
  int AllocateSlot();

  std::vector<AudioSource*> sources_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  AudioMixer* gameMixer_ = nullptr;
  std::vector<std::unique_ptr<AudioClip>> clips_;
  std::map<std::string, AudioClip*> clipsByPath_;
  std::vector<int> freeSlots_;  // oldest freed first, so a slot's last tail can finish
  std::vector<VoiceCommand> commands_;
  std::vector<std::shared_ptr<const ClipSamples>> keepAlive_;
  VoiceMixer voices_;
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace ember
