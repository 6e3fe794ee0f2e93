#pragma once
// Sounds: the game's one registry of sound sources, found by the names of their objects under
// the "Sounds" node. Plays by name (in place, at a position, or following an
// object), gives overlapping plays of one sound pooled copies of its source, fades volumes and
// cross-fades named groups ("Music", "Ambience"). Every fade, the start of every play included,
// runs in the late update on real time since start-up, so fades go on while the game is paused.
#include <map>
#include <string>
#include <vector>

#include "core/lerp_helper.h"
#include "core/sounds_volume_change.h"
#include "platform/audio/audio_source.h"
#include "platform/math/vector.h"

namespace ember {

class SoundsLateUpdate;
class Transform;

class Sounds {
 public:
  // Makes the updater if there is none, then registers `sources` by their objects' names,
  // replacing the previous registration (groups, fades and copies in use are kept).
  static void AddSources(const std::vector<AudioSource*>& sources);
  // The source for a new play of `sfx`: the registered one when it is silent, otherwise a
  // pooled copy of it. Unknown names are logged and give null.
  static AudioSource* Get(const std::string& sfx);
  static AudioSource* Play(const std::string& sfx);
  static AudioSource* PlayAt(const std::string& sfx, Vector3 pos);
  static AudioSource* PlayFollow(const std::string& sfx, Transform& parent);
  // Makes exactly the registered names of `sfxs` the playing members of `groupName`; members
  // that are kept are removed from `sfxs`.
  static void PlayGroup(std::vector<std::string>& sfxs, const std::string& groupName,
                        float crossfadeDuration);
  static void PlayGroup(std::vector<std::string>&& sfxs, const std::string& groupName,
                        float crossfadeDuration) {
    PlayGroup(sfxs, groupName, crossfadeDuration);
  }
  static void FadeTo(AudioSource& source, float volume, float duration);
  static void StopAll(float duration);
  // Called once per frame by SoundsLateUpdate only.
  static void ManualLateUpdate();

  // Read access, for tests.
  static const std::vector<std::string>* GroupMembers(const std::string& groupName);
  static std::size_t FaderCount() { return State().faders.size(); }
  static std::size_t InstancesInUse(const std::string& sfx);
  static AudioSource* Registered(const std::string& sfx);
  // Forgets everything (a fresh run; tests start from here).
  static void Clear();

 private:
  struct Registry {
    std::map<std::string, Ref<AudioSource>> sounds;
    std::map<std::string, std::vector<std::string>> groups;
    std::vector<LerpHelper<AudioVolumeChange>> faders;
    std::map<std::string, std::vector<Ref<AudioSource>>> instances;
    Ref<SoundsLateUpdate> updater;
  };
  static Registry& State();
};

}  // namespace ember
