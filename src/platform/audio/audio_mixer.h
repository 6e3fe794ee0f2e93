#pragma once
// The audio mixer: a tree of groups ("Master" at the root), each with two levels in decibels
// that add up: the snapshot level, moved by snapshots with timed transitions, and the fader,
// set through exposed parameters ("MusicVolume", "SfxVolume") by the settings panel. A pause
// snapshot can thus duck the music while the player's own volume setting stays as it is.
// A group at or below -80 dB in total is silent.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/object.h"

namespace ember {

class AudioMixer;
class AudioMixerSnapshot;

inline constexpr float kSilentDecibels = -80.0f;
// 10^(dB/20), with -80 dB and below as silence.
float DecibelsToGain(float decibels);

class AudioMixerGroup final : public Object {
 public:
  AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
      : name(std::move(name)), mixer_(mixer), parent_(parent) {}
  std::string name;
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float snapshotDecibels() const { return snapshotDb_; }
  float faderDecibels() const { return faderDb_; }
  // The linear gain this group and every group above it apply.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  float snapshotDb_ = 0;
  float faderDb_ = 0;
};

class AudioMixerSnapshot final : public Object {
 public:
  AudioMixerSnapshot(std::string name, AudioMixer* mixer) : name(std::move(name)), mixer_(mixer) {}
  std::string name;
  // Group name -> snapshot level in decibels; groups not listed go to 0 dB.
  std::map<std::string, float, std::less<>> levels;
  AudioMixer* audioMixer() const { return mixer_; }
  // Moves the mixer to this snapshot over `seconds` of real time (0: at once).
  void TransitionTo(float seconds);

 private:
  AudioMixer* mixer_;
};

class AudioMixer final : public Object {
 public:
  explicit AudioMixer(std::string name);
  std::string name;

  AudioMixerGroup* master() const { return groups_.front().get(); }
  AudioMixerGroup* AddGroup(std::string groupName, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view groupName) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Binds an exposed parameter name to a group's fader.
  void ExposeParameter(std::string parameter, AudioMixerGroup* group);
  // False when no such parameter is exposed.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

  AudioMixerSnapshot* AddSnapshot(std::string snapshotName);
  AudioMixerSnapshot* FindSnapshot(std::string_view snapshotName) const;
  // The snapshot of the last transition (the first snapshot before any).
  AudioMixerSnapshot* currentSnapshot() const { return current_; }
  void TransitionTo(AudioMixerSnapshot* snapshot, float seconds, double now);
  // Advances a running transition to real time `now`.
  void Update(double now);

 private:
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  std::map<std::string, AudioMixerGroup*, std::less<>> parameters_;
  AudioMixerSnapshot* current_ = nullptr;
  struct Transition {
    std::vector<float> from, to;  // per group, in group order
    double start = 0, duration = 0;
    bool running = false;
  } transition_;
};

}  // namespace ember
