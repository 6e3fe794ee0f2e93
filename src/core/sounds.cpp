/*
 * Plays sounds by queueing volume fades in one shared registry. A play call picks a source, sets
 * its volume to 0 and adds a fader; the source is started, and stopped after a fade to 0, in
 * ManualLateUpdate. Copies made for overlapping plays stay listed in the registry until that same
 * pass finds them silent and returns them to the pool. AddSources has to come first, since it
 * makes the updater and fills the table that names are looked up in.
 */
#include "core/sounds.h"

#include "core/pool.h"
#include "core/sounds_late_update.h"
#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"
#include "platform/time/time.h"

namespace ember {
namespace {
constexpr float kPlayFadeIn = 0.01f;
}

Sounds::Registry& Sounds::State() {
  static Registry registry;
  return registry;
}

void Sounds::Clear() {
  State() = Registry{};
}

void Sounds::AddSources(const std::vector<AudioSource*>& sources) {
  Registry& r = State();
  if (!r.updater) {
    GameObject* carrier = GameObject::Create("SoundsLateUpdater");
    // The updater belongs to the scene of the sounds it fades: sounds kept across scene loads
    // keep their fades running across them too (a single load of the game scene would
    // otherwise destroy the updater and no fade, the start of every play included, would run).
    const AudioSource* first = sources.empty() ? nullptr : sources.front();
    if (first && first->gameObject()->scene() == kDontDestroyOnLoadScene)
      DontDestroyOnLoad(carrier);
    r.updater = carrier->AddComponent<SoundsLateUpdate>();
  }
  // Running fades survive this, because each fader holds its own reference to its source.
  r.sounds.clear();
  for (AudioSource* source : sources) {
    if (!source) continue;
    const std::string& name = source->gameObject()->name;
    // Two sources of one name would make the name ambiguous: the first keeps it.
    if (!r.sounds.emplace(name, source).second)
      Debug::LogError("Duplicate sound name: " + name, source->gameObject());
  }
}

AudioSource* Sounds::Get(const std::string& sfx) {
  Registry& r = State();
  auto it = r.sounds.find(sfx);
  AudioSource* source = it == r.sounds.end() ? nullptr : it->second.Get();
  if (!source) {
    Debug::LogWarning("Could not find sound: " + sfx);
    return nullptr;
  }
  if (!source->isPlaying()) return source;
  AudioSource* copy = Pool::Instance().GetOrCreate(*source);
  // Listed so that StopAll can fade the copy and ManualLateUpdate can hand it back.
  r.instances[sfx].push_back(copy);
  return copy;
}

AudioSource* Sounds::Play(const std::string& sfx) {
  AudioSource* source = Get(sfx);
  if (!source) return nullptr;
  // Must precede FadeTo, which takes the current volume as the start of the fade.
  source->volume = 0;
  FadeTo(*source, 1, kPlayFadeIn);
  return source;
}

AudioSource* Sounds::PlayAt(const std::string& sfx, Vector3 pos) {
  AudioSource* source = Get(sfx);
  if (!source) return nullptr;
  source->volume = 0;
  source->transform().SetPosition(pos);
  FadeTo(*source, 1, kPlayFadeIn);
  return source;
}

AudioSource* Sounds::PlayFollow(const std::string& sfx, Transform& parent) {
  AudioSource* source = Get(sfx);
  if (!source) return nullptr;
  source->volume = 0;
  source->transform().SetParent(&parent, false);
  // Puts the source on the parent's origin, from where it moves with the parent.
  source->transform().SetLocalPosition(Vector3(0, 0, 0));
  FadeTo(*source, 1, kPlayFadeIn);
  return source;
}

// With A and B in the group and B and C requested, B plays on untouched, A fades to 0 and leaves,
// and C joins and fades to 1; `sfxs` ends up holding only C.
void Sounds::PlayGroup(std::vector<std::string>& sfxs, const std::string& groupName,
                       float crossfadeDuration) {
  Registry& r = State();
  auto [group, created] = r.groups.try_emplace(groupName);
  std::vector<std::string>& members = group->second;
  if (!created) {
    // Collected first, because erasing from `members` inside the loop over it would invalidate the
    // iteration.
    std::vector<std::string> leaving;
    for (const std::string& member : members) {
      auto kept = std::find(sfxs.begin(), sfxs.end(), member);
      if (kept != sfxs.end())
        sfxs.erase(kept);  // already audible: left exactly as it is
      else
        leaving.push_back(member);
    }
    for (const std::string& member : leaving) {
      // A member that a later registration no longer holds has nothing left to fade.
      auto it = r.sounds.find(member);
      if (it != r.sounds.end() && it->second) FadeTo(*it->second, 0, crossfadeDuration);
      members.erase(std::find(members.begin(), members.end(), member));
    }
  }
  for (const std::string& name : sfxs) {
    auto it = r.sounds.find(name);
    // Names without a live source are skipped silently, where Get would log a warning.
    if (it == r.sounds.end() || !it->second) continue;
    members.push_back(name);
    FadeTo(*it->second, 1, crossfadeDuration);
  }
}

// Only queues the change. From volume 0.8 to 0, the value at t = 0.5 is 0.8 + (0 - 0.8) * 0.5 =
// 0.4.
void Sounds::FadeTo(AudioSource& source, float volume, float duration) {
  float now = Time::realtimeSinceStartup();
  State().faders.emplace_back(AudioVolumeChange(&source, source.volume),
                              AudioVolumeChange(&source, volume), duration, now);
}

// Silent sources are left out because a fader starts any source that is not playing.
void Sounds::StopAll(float duration) {
  Registry& r = State();
  for (auto& [name, source] : r.sounds)
    if (source && source->isPlaying()) FadeTo(*source, 0, duration);
  for (auto& [name, copies] : r.instances)
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
      if (*it && (*it)->isPlaying()) FadeTo(**it, 0, duration);
}

void Sounds::ManualLateUpdate() {
  Registry& r = State();
  // Runs backwards so that erasing entry i does not shift the entries still to be visited.
  for (std::size_t i = r.faders.size(); i-- > 0;) {
    const LerpHelper<AudioVolumeChange>& fader = r.faders[i];
    float now = Time::realtimeSinceStartup();
    AudioSource* source = fader.from.source.Get();
    if (!source) {  // its scene went away mid-fade
      r.faders.erase(r.faders.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    AudioVolumeChange value = fader.GetValue(&AudioVolumeChange::Lerp, now);
    source->volume = value.volume;
    // The volume is set before this, so playback begins at the faded level.
    if (!source->isPlaying() && fader.IsStarted(now)) source->Play();
    if (fader.IsComplete(now)) {
      if (value.volume <= 0) source->Stop();
      // `fader` refers into this vector, so it must not be used after the erase.
      r.faders.erase(r.faders.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Has to follow the fades: a copy just started above would otherwise still look finished and be
  // returned unheard.
  for (auto& [name, copies] : r.instances) {
    for (std::size_t i = copies.size(); i-- > 0;) {
      AudioSource* copy = copies[i].Get();
      if (copy && copy->isPlaying()) continue;
      if (copy) Pool::Instance().ReturnToPool(copies[i]);
      copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Null means the group was never requested; a group whose members all left gives an empty list.
const std::vector<std::string>* Sounds::GroupMembers(const std::string& groupName) {
  auto& groups = State().groups;
  auto it = groups.find(groupName);
  return it == groups.end() ? nullptr : &it->second;
}

std::size_t Sounds::InstancesInUse(const std::string& sfx) {
  auto& instances = State().instances;
  auto it = instances.find(sfx);
  return it == instances.end() ? 0 : it->second.size();
}

// Unlike Get, this neither logs an unknown name nor makes a copy.
AudioSource* Sounds::Registered(const std::string& sfx) {
  auto& sounds = State().sounds;
  auto it = sounds.find(sfx);
  return it == sounds.end() ? nullptr : it->second.Get();
}

}  // namespace ember
