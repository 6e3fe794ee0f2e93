/*
 * Reads the game's sound list and the WAV files it names, and builds a node with one audio source
 * per usable entry. The work runs in stages: the JSON is checked entry by entry into a list plus
 * error lines, the files are read on several threads, and then the scene objects are made from the
 * samples. A faulty entry or file costs only that sound, since errors are collected as text and
 * logged when the node is built. The stages can be called singly or through the shorter overloads,
 * which chain them.
 */
#include "platform/audio/sound_list.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_reader.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_file.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// These names must match the groups of AudioSystem::mixer(), because BuildSoundsNode looks the
// group up there by the same text.
const std::set<std::string, std::less<>> kGroups = {"Master", "Music", "Sfx"};

// A path inside assets/: relative, no "..", no absolute root.
bool StaysInside(const std::string& file) {
  // The test is purely on the text of the path, so "a/../b.wav" is refused although it would end
  // up inside. The root tests catch Windows forms such as "C:x.wav" and "\x.wav", which have a
  // root part yet do not count as absolute.
  fs::path p(file);
  if (file.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// Index 2 with key "volume" gives "/sounds/2/volume" after the file name; a null key points at the
// entry itself. Keep the ": " after the file name, as CheckSoundList cuts each line there.
std::string Where(std::size_t index, const char* key) {
  return std::string(kSoundListFile) + ": /sounds/" + std::to_string(index) +
         (key ? std::string("/") + key : "");
}

void ReadEntry(const json& item, std::size_t index, SoundList& out, std::set<std::string>& seen) {
  if (!item.is_object()) {
    out.errors.push_back(Where(index, nullptr) + ": expected an object");
    return;
  }
  // An entry is kept only if this count has not grown by the end, so all its mistakes are reported
  // in one go and no half-valid entry gets out.
  std::size_t errorsBefore = out.errors.size();
  SoundListEntry e;
  // On failure the target stays empty, and the checks below skip empty values, so one mistake is
  // not reported twice.
  auto text = [&](const char* key, std::string& into) {
    auto it = item.find(key);
    if (it == item.end() || !it->is_string() || it->get<std::string>().empty())
      out.errors.push_back(Where(index, key) + ": expected a non-empty text");
    else
      into = it->get<std::string>();
  };
  text("name", e.name);
  text("file", e.file);
  text("group", e.group);
  if (!e.file.empty() && !StaysInside(e.file))
    out.errors.push_back(Where(index, "file") + ": must be a path inside assets/, got \"" + e.file +
                         "\"");
  if (!e.group.empty() && !kGroups.count(e.group))
    out.errors.push_back(Where(index, "group") +
                         ": expected \"Music\", \"Sfx\" or \"Master\", got \"" + e.group + "\"");
  if (auto it = item.find("loop"); it != item.end()) {
    if (it->is_boolean())
      e.loop = it->get<bool>();
    else
      out.errors.push_back(Where(index, "loop") + ": expected true or false");
  }
  if (auto it = item.find("volume"); it != item.end()) {
    if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 1)
      e.volume = it->get<float>();
    else
      out.errors.push_back(Where(index, "volume") + ": expected a number from 0 to 1");
  }
  // Without this a misspelt optional key, say "vol", would go unnoticed and leave the default in
  // force.
  for (auto& [key, value] : item.items())
    if (key != "name" && key != "file" && key != "group" && key != "loop" && key != "volume")
      out.errors.push_back(Where(index, key.c_str()) + ": unknown key");
  // The name is remembered even when its entry is rejected for another reason, so a later entry of
  // that name still counts as a repeat.
  if (!e.name.empty() && !seen.insert(e.name).second)
    out.errors.push_back(Where(index, "name") + ": the sound \"" + e.name + "\" is listed twice");
  if (out.errors.size() == errorsBefore) out.entries.push_back(std::move(e));
}

}  // namespace

SoundList ReadSoundList(const std::string& assetsDir, bool checkFiles) {
  SoundList out;
  // Read like every other data file, so that any error of the JSON reader is a data error.
  ParsedDataFile parsed = ParseDataFile(fs::path(assetsDir) / kSoundListFile, kSoundListFile);
  if (!parsed.errors.empty()) {
    out.errors = parsed.errors.Lines();
    return out;
  }
  const json& doc = parsed.doc;
  auto sounds = doc.is_object() ? doc.find("sounds") : doc.end();
  // The object test has to come first: for any other document `sounds` is just the end iterator
  // and must not be dereferenced.
  if (!doc.is_object() || sounds == doc.end() || !sounds->is_array()) {
    out.errors.push_back(std::string(kSoundListFile) + ": /sounds: expected a list of sounds");
    return out;
  }
  std::set<std::string> seen;
  for (std::size_t i = 0; i < sounds->size(); ++i) ReadEntry((*sounds)[i], i, out, seen);
  if (checkFiles) {
    // Rejected entries are gone from this list, so its indices can differ from those in the file;
    // the message therefore gives the sound's name. An unreadable file adds an error but its entry
    // stays.
    for (std::size_t i = 0; i < out.entries.size(); ++i) {
      WavResult wav = ReadWavFile((fs::path(assetsDir) / out.entries[i].file).string());
      if (!wav.samples)
        out.errors.push_back(std::string(kSoundListFile) + ": " + out.entries[i].name + ": " +
                             wav.error);
    }
  }
  return out;
}

SoundFiles ReadSoundFiles(const std::string& assetsDir, int threads) {
  SoundFiles out{assetsDir, ReadSoundList(assetsDir), {}};
  std::vector<std::string> files;
  for (const SoundListEntry& e : out.list.entries)
    if (out.read.emplace(e.file, WavResult{}).second) files.push_back(e.file);
  // Each file into its own slot, so the result does not depend on which thread read what.
  std::vector<WavResult> read(files.size());
  // Each thread takes the next unread index from this counter, so no file is read twice and a slow
  // file does not hold up the others.
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    for (std::size_t i; (i = next++) < files.size();)
      read[i] = ReadWavFile((fs::path(assetsDir) / files[i]).string());
  };
  // hardware_concurrency may return 0 when the count is unknown.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t wanted = std::min(cores, static_cast<std::size_t>(std::max(1, threads)));
  // The calling thread reads too, hence the minus one: 5 files, 8 cores and `threads` 4 give 3
  // helpers. The size test also keeps an empty list from wrapping 0 - 1 round to a huge count.
  const std::size_t helpers = files.size() > 1 ? std::min(files.size(), wanted) - 1 : 0;
  std::vector<std::thread> running;
  try {
    for (std::size_t i = 0; i < helpers; ++i) running.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones running and this one read the rest.
  }
  work();
  // The helpers use this function's locals by reference, so they must all have ended before the
  // results are moved out.
  for (std::thread& t : running) t.join();
  for (std::size_t i = 0; i < files.size(); ++i) out.read[files[i]] = std::move(read[i]);
  return out;
}

GameObject* BuildSoundsNode(SoundFiles files, Transform* parent) {
  for (const std::string& error : files.list.errors) Debug::LogError(error);
  AudioSystem& audio = *Engine::Current().GetOrAddSystem<AudioSystem>();
  AudioMixer& mixer = audio.mixer();
  GameObject* node = GameObject::Create("Sounds");
  if (parent) node->transform().SetParent(parent, false);
  for (const SoundListEntry& e : files.list.entries) {
    std::string path = (fs::path(files.assetsDir) / e.file).string();
    // A file named twice is used once: the second entry finds the clip (or reads the file
    // again to tell why there is none).
    Result<AudioClip*> loaded = Failure{""};
    // extract takes the samples out of the map, so they can be moved into the clip without a copy.
    if (auto read = files.read.extract(e.file)) {
      // The volume is the sound's level, put into its samples: every play fades its source to
      // full volume, which would undo a volume set on the source.
      if (std::optional<ClipSamples>& samples = read.mapped().samples; samples && e.volume != 1)
        for (float& sample : samples->data) sample *= e.volume;
      loaded = audio.LoadClip(path, e.name, std::move(read.mapped()));
    } else
      loaded = audio.LoadClip(path, e.name);
    if (!loaded) {
      Debug::LogError(std::string(kSoundListFile) + ": " + e.name + ": " + loaded.error());
      continue;
    }
    AudioClip* clip = *loaded;
    GameObject* child = GameObject::Create(e.name);
    child->transform().SetParent(&node->transform(), false);
    // Clearing playOnAwake before the clip is set keeps the source quiet whenever OnEnable runs:
    // before that Play finds no clip, afterwards the flag is off.
    auto* source = child->AddComponent<AudioSource>();
    source->playOnAwake = false;  // the registry starts every play
    source->clip = clip;
    source->outputAudioMixerGroup = mixer.FindGroup(e.group);
    source->loop = e.loop;
  }
  return node;
}

GameObject* BuildSoundsNode(const std::string& assetsDir, Transform* parent) {
  return BuildSoundsNode(ReadSoundFiles(assetsDir), parent);
}

GameObject* BuildSoundsNode(Transform* parent) {
  return BuildSoundsNode(AssetRoot().string(), parent);
}

}  // namespace ember
