#pragma once
// The sound list (assets/sounds.json): every sound the game plays, by name, with its file, mixer
// group, loop flag and volume. The "Sounds" node is built from it: one child per
// sound, named exactly as the sound, carrying an AudioSource with its clip and group.
//
//   { "sounds": [ { "name": "Click", "file": "sounds/click.wav", "group": "Sfx",
//                   "loop": false, "volume": 1.0 }, ... ] }
//
// "file" is relative to assets/ and may not leave it; "group" names a group of the game's mixer;
// "loop" (default false) and "volume" (0 … 1, default 1) are optional. The volume is the
// sound's level and is multiplied into its clip's samples (a file named twice keeps the level
// of its first entry); the source itself starts at full volume.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/wav_reader.h"
#include "platform/objects/game_object.h"

namespace ember {

struct SoundListEntry {
  std::string name;
  std::string file;
  std::string group;
  bool loop = false;
  float volume = 1.0f;
};

struct SoundList {
  std::vector<SoundListEntry> entries;
  std::vector<std::string> errors;  // "sounds.json: /sounds/3/file: ..." ; empty when valid
};

inline constexpr const char* kSoundListFile = "sounds.json";

// Reads and validates the list; with `checkFiles` also that every file is there and readable.
SoundList ReadSoundList(const std::string& assetsDir, bool checkFiles = false);

// The list with every file it names read and decoded: file work only, touching no engine, so
// it may run on a worker thread while the game opens its window. The files are decoded on up
// to `threads` threads at once (the calling one among them).
struct SoundFiles {
  std::string assetsDir;
  SoundList list;
  std::map<std::string, WavResult> read;  // by the entries' "file"
};
SoundFiles ReadSoundFiles(const std::string& assetsDir, int threads = 4);

// Builds the "Sounds" node under `parent` (or at the root of the active scene). Entries with
// errors, or whose file cannot be loaded, are logged and left out.
GameObject* BuildSoundsNode(const std::string& assetsDir, Transform* parent = nullptr);
GameObject* BuildSoundsNode(SoundFiles files, Transform* parent = nullptr);
// The same from the game's assets folder.
GameObject* BuildSoundsNode(Transform* parent = nullptr);

}  // namespace ember
