// Feeds arbitrary bytes to the sound list reader as assets/sounds.json, both as the data check
// reads it (files included) and as the game builds its "Sounds" node: errors name the place,
// every entry kept is valid, nothing crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_list.h"
#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"
#include "platform/objects/transform.h"

#include "fuzz_support.h"

namespace {

// A mono 16-bit WAVE file of `frames` silent frames at 8000 Hz.
std::string SilentWav(std::uint32_t frames) {
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
  };
  std::string w = "RIFF";
  u32(w, 36 + frames * 2);
  w += "WAVEfmt ";
  u32(w, 16);
  u16(w, 1);  // PCM
  u16(w, 1);  // mono
  u32(w, 8000);
  u32(w, 16000);
  u16(w, 2);
  u16(w, 16);
  w += "data";
  u32(w, frames * 2);
  w += std::string(frames * 2, '\0');
  return w;
}

// sounds/click.wav and sounds/hum.wav exist (so entries can be complete), sounds/bad.wav is not
// a sound.
const std::filesystem::path& Assets() {
  static const std::filesystem::path root = [] {
    const std::filesystem::path& folder = ember::fuzz::ProcessFolder("sound-list");
    ember::fuzz::WriteFile(folder / "sounds" / "click.wav", SilentWav(16));
    ember::fuzz::WriteFile(folder / "sounds" / "hum.wav", SilentWav(64));
    ember::fuzz::WriteFile(folder / "sounds" / "bad.wav", "RIFF....WAVEjunk");
    ember::fuzz::QuietLog();
    return folder;
  }();
  return root;
}

void ExpectValid(const ember::SoundList& list) {
  std::set<std::string> names;
  for (const ember::SoundListEntry& e : list.entries) {
    if (e.name.empty() || e.file.empty() || e.group.empty()) ember::fuzz::Fail("an empty text");
    if (!names.insert(e.name).second) ember::fuzz::Fail("a name kept twice: " + e.name);
    if (!std::isfinite(e.volume) || e.volume < 0 || e.volume > 1)
      ember::fuzz::Fail("a volume outside 0 ... 1 kept for " + e.name);
  }
  for (const std::string& error : list.errors)
    if (error.rfind(ember::kSoundListFile, 0) != 0) ember::fuzz::Fail("an error without the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& root = Assets();
  ember::fuzz::WriteFile(root / ember::kSoundListFile,
                         std::string_view(reinterpret_cast<const char*>(data), size));
  ember::SoundList checked = ember::ReadSoundList(root.string(), true);
  ExpectValid(checked);

  ember::Engine engine;
  ember::GameObject* node = ember::BuildSoundsNode(root.string());
  if (!node) ember::fuzz::Fail("no Sounds node");
  if (node->transform().childCount() > static_cast<int>(checked.entries.size()))
    ember::fuzz::Fail("more sounds built than the list holds");
  return 0;
}
