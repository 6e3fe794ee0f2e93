/*
 * Works out how loud each group is from its snapshot level and its fader. TransitionTo records a
 * start and a target level for every group, and later Update calls, given the same real-time
 * clock, set the levels in between. EffectiveGain reads the levels afresh on each call, so nothing
 * has to be refreshed after a change.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/time/time.h"

namespace ember {

// 20 dB gives 10 and -6 dB about 0.501; the cut-off makes -80 dB a true 0 instead of 0.0001.
float DecibelsToGain(float decibels) {
  if (decibels <= kSilentDecibels) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Levels add within a group, and gains multiply along the parents: -6 dB in a group under a
  // master at -6 dB gives 0.501 * 0.501, about 0.25. One silent group silences everything below
  // it.
  for (const AudioMixerGroup* g = this; g; g = g->parent_)
    gain *= DecibelsToGain(g->snapshotDb_ + g->faderDb_);
  return gain;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
  mixer_->TransitionTo(this, seconds, Time::realtimeSinceStartupAsDouble());
}

AudioMixer::AudioMixer(std::string mixerName) : name(std::move(mixerName)) {
  groups_.push_back(std::make_unique<AudioMixerGroup>("Master", this, nullptr));
}

AudioMixerGroup* AudioMixer::AddGroup(std::string groupName, AudioMixerGroup* parent) {
  groups_.push_back(
      std::make_unique<AudioMixerGroup>(std::move(groupName), this, parent ? parent : master()));
  transition_.running = false;  // a transition's tables are per group
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
  for (auto& g : groups_)
    if (g->name == groupName) return g.get();
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string parameter, AudioMixerGroup* group) {
  parameters_[std::move(parameter)] = group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end() || !std::isfinite(decibels)) return false;
  // Values out of range are pulled in, not refused: 30 becomes 20, and GetFloat then returns 20.
  it->second->faderDb_ = std::clamp(decibels, kSilentDecibels, 20.0f);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  decibels = it->second->faderDb_;
  return true;
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(std::string snapshotName) {
  snapshots_.push_back(std::make_unique<AudioMixerSnapshot>(std::move(snapshotName), this));
  if (!current_) current_ = snapshots_.back().get();
  return snapshots_.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view snapshotName) const {
  for (auto& s : snapshots_)
    if (s->name == snapshotName) return s.get();
  return nullptr;
}

void AudioMixer::TransitionTo(AudioMixerSnapshot* snapshot, float seconds, double now) {
  if (!snapshot || snapshot->audioMixer() != this) return;
  current_ = snapshot;
  transition_.from.clear();
  transition_.to.clear();
  for (auto& g : groups_) {
    // Starts from the level reached so far, so a transition that interrupts another does not jump.
    transition_.from.push_back(g->snapshotDb_);
    auto it = snapshot->levels.find(g->name);
    transition_.to.push_back(it == snapshot->levels.end() ? 0.0f : it->second);
  }
  transition_.start = now;
  transition_.duration = std::max(0.0f, seconds);
  transition_.running = true;
  Update(now);
}

void AudioMixer::Update(double now) {
  if (!transition_.running) return;
  // A zero duration goes straight to t = 1 and so never divides by zero. Going from 0 to -6 dB
  // over 2 s, after 0.5 s t is 0.25 and the level is -1.5 dB.
  double t = transition_.duration <= 0 ? 1.0 : (now - transition_.start) / transition_.duration;
  t = std::clamp(t, 0.0, 1.0);
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    float a = transition_.from[i], b = transition_.to[i];
    groups_[i]->snapshotDb_ = static_cast<float>(a + (b - a) * t);
  }
  if (t >= 1.0) transition_.running = false;
}

}  // namespace ember
