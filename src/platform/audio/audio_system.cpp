/*
 * Owns the mixers, the clips and the pool of voice slots, and turns the state of the sources into
 * commands for the voice mixer. Playing, stopping or seeking a source sets flags and positions on
 * it; once a frame LateFrame runs Sync on each registered source, which reads those flags and
 * queues Start, SetGains or Stop. The queue then goes to the mixing side together with shared
 * pointers to the samples of the clips just started.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/wav_reader.h"
#include "platform/time/time.h"

namespace ember {

AudioSystem::AudioSystem() {
  for (int i = 0; i < VoiceMixer::kSlots; ++i) freeSlots_.push_back(i);
  commands_.reserve(256);
  keepAlive_.reserve(64);
}

AudioSystem::~AudioSystem() {
  // The device's callback mixes from voices_, so the device is closed before any member goes away.
  CloseDevice();
}

AudioMixer* AudioSystem::AddMixer(std::string name) {
  mixers_.push_back(std::make_unique<AudioMixer>(std::move(name)));
  return mixers_.back().get();
}

AudioMixer& AudioSystem::mixer() {
  if (gameMixer_) return *gameMixer_;
  gameMixer_ = AddMixer("GameMixer");
  AudioMixerGroup* music = gameMixer_->AddGroup("Music");
  AudioMixerGroup* sfx = gameMixer_->AddGroup("Sfx");
  gameMixer_->ExposeParameter("MusicVolume", music);
  gameMixer_->ExposeParameter("SfxVolume", sfx);
  // The first snapshot added becomes the current one. It lists no levels, so a transition to it
  // brings every group to 0 dB.
  gameMixer_->AddSnapshot("Default");
  // Behind the pause panel the game steps back a little; the panel's own clicks stay clear.
  AudioMixerSnapshot* paused = gameMixer_->AddSnapshot("Paused");
  paused->levels["Music"] = -6.0f;
  paused->levels["Sfx"] = -10.0f;
  return *gameMixer_;
}

Result<AudioClip*> AudioSystem::LoadClip(const std::string& path, const std::string& name) {
  if (auto it = clipsByPath_.find(path); it != clipsByPath_.end()) return it->second;
  return LoadClip(path, name, ReadWavFile(path));
}

Result<AudioClip*> AudioSystem::LoadClip(const std::string& path, const std::string& name,
                                         WavResult wav) {
  // Checked here too because callers can come with samples already read; for a known path those
  // are dropped. A failed read is not remembered, so the path can be tried again.
  if (auto it = clipsByPath_.find(path); it != clipsByPath_.end()) return it->second;
  if (!wav.samples) return Failure{wav.error};
  AudioClip* clip =
      AddClip(name, std::move(wav.samples->data), wav.samples->channels, wav.samples->frequency);
  clipsByPath_[path] = clip;
  return clip;
}

AudioClip* AudioSystem::AddClip(std::string name, std::vector<float> data, int channels,
                                int frequency) {
  clips_.push_back(
      std::make_unique<AudioClip>(std::move(name), std::move(data), channels, frequency));
  return clips_.back().get();
}

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  auto device = std::make_unique<AudioDevice>(voices_);
  if (!device->isOpen()) return false;
  device_ = std::move(device);
  return true;
}

void AudioSystem::CloseDevice() {
  device_.reset();
}

bool AudioSystem::Render(float* out, int frames) {
  // With a device open, the callback already mixes these voices on SDL's thread.
  if (device_) return false;
  voices_.Mix(out, frames);
  return true;
}

void AudioSystem::Register(AudioSource* source) {
  if (source->registered_) return;
  source->registered_ = true;
  sources_.push_back(source);
}

void AudioSystem::OnComponentDestroyed(Component* c) {
  auto* source = dynamic_cast<AudioSource*>(c);
  if (!source || !source->registered_) return;
  source->registered_ = false;
  if (source->slot_ >= 0) {
    // The source leaves the list below and will not reach Sync again, so its Stop is queued here.
    commands_.push_back({VoiceCommand::Kind::Stop, source->slot_});
    freeSlots_.push_back(source->slot_);
  }
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

int AudioSystem::AllocateSlot() {
  if (freeSlots_.empty()) return -1;  // more voices than slots: the newest plays silently
  int slot = freeSlots_.front();
  freeSlots_.erase(freeSlots_.begin());
  return slot;
}

void AudioSystem::Sync(AudioSource& s, double now) {
  s.Advance(now);
  if (s.stopPending_ && s.slot_ >= 0) commands_.push_back({VoiceCommand::Kind::Stop, s.slot_});
  s.stopPending_ = false;
  if (!s.playing_) {
    // A one-shot that ran out ends on the device by itself; the slot waits at the back.
    if (s.slot_ >= 0) freeSlots_.push_back(s.slot_);
    s.slot_ = -1;
    s.restartPending_ = false;
    return;
  }
  // Cannot be null here, because Advance clears playing_ when there is no clip.
  AudioClip* clip = s.clip.Get();
  float left, right;
  AudioSource::PanGains(s.panStereo, clip->channels(), left, right);
  float gain = std::clamp(std::isfinite(s.volume) ? s.volume : 0.0f, 0.0f, 1.0f);
  // A centred mono clip at volume 0.5 in a group with gain 0.501 gets 0.707 * 0.5 * 0.501, about
  // 0.177, on each side.
  if (AudioMixerGroup* g = s.outputAudioMixerGroup.Get()) gain *= g->EffectiveGain();
  left *= gain;
  right *= gain;
  if (s.restartPending_) {
    s.restartPending_ = false;
    // A sound restarted while it plays keeps its slot. If none is free, the flag is already
    // cleared, so this play stays silent unless Play or SetTime asks for a start again.
    if (s.slot_ < 0) s.slot_ = AllocateSlot();
    if (s.slot_ < 0) return;
    VoiceCommand c{
        VoiceCommand::Kind::Start, s.slot_, clip->shared().get(), s.position_, s.loop, left, right};
    commands_.push_back(c);
    // The command holds a bare pointer, so shared ownership of the samples has to travel with it.
    keepAlive_.push_back(clip->shared());
  } else if (s.slot_ >= 0) {
    if (left == s.sentLeft_ && right == s.sentRight_) return;
    commands_.push_back({VoiceCommand::Kind::SetGains, s.slot_, nullptr, 0, false, left, right});
  }
  s.sentLeft_ = left;
  s.sentRight_ = right;
}

void AudioSystem::LateFrame() {
  double now = Time::realtimeSinceStartupAsDouble();
  // Mixers go first, so that Sync works with this frame's group levels.
  for (auto& m : mixers_) m->Update(now);
  for (std::size_t i = 0; i < sources_.size(); ++i) Sync(*sources_[i], now);
  if (device_)
    voices_.Submit(commands_, keepAlive_);
  else
    voices_.ApplyNow(commands_, keepAlive_);
  commands_.clear();
  keepAlive_.clear();
}

}  // namespace ember
