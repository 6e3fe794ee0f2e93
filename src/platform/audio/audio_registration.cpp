// What the audio module adds to the data layer: its components, WAV files as AudioClip assets
// (so scenes can name a clip: { "asset": "sounds/click.wav" }), and the sound list, which names
// the game's sounds for `ember check --list-sounds`.
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_list.h"
#include "platform/audio/wav_reader.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_check.h"

#include <nlohmann/json.hpp>

namespace ember {
namespace {

LoadedAsset LoadClipFile(const std::filesystem::path& file, const std::string& name, AssetCache&,
                         DataErrors& errors) {
  WavResult wav = ReadWavFile(file.string());
  if (!wav.samples) {
    errors.Add(AssetDisplayName(file), "", wav.error.substr(wav.error.find(": ") + 2));
    return {};
  }
  auto clip = std::make_unique<AudioClip>(file.stem().string(), std::move(wav.samples->data),
                                          wav.samples->channels, wav.samples->frequency);
  LoadedAsset asset;
  asset.object = clip.get();
  asset.owned = std::move(clip);
  return asset;
}

std::vector<std::string> SoundListNames() {
  std::vector<std::string> names;
  for (const SoundListEntry& e : ReadSoundList(AssetRoot().string()).entries)
    names.push_back(e.name);
  return names;
}

// The sound list is checked like the game reads it, files included.
void CheckSoundList(const nlohmann::json&, const std::string& file, DataErrors& errors) {
  if (file != kSoundListFile) return;
  for (const std::string& line : ReadSoundList(AssetRoot().string(), true).errors) {
    std::size_t colon = line.find(": ");
    errors.Add(file, "", colon == std::string::npos ? line : line.substr(colon + 2));
  }
}

}  // namespace

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<AudioSource>();

  AssetLoaders::Register(std::type_index(typeid(AudioClip)), {".wav"}, &LoadClipFile);
  RegisterSoundNameProvider(&SoundListNames);
  RegisterDataFileCheck("", &CheckSoundList);
}

}  // namespace ember
