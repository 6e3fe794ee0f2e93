#pragma once
// Validation of every data file under an assets folder (`ember check`): each scene, template,
// resource and data asset is built exactly as the game would build it (in the template scene,
// so nothing runs), which checks its JSON, component types, fields and references.
// JSON files elsewhere must parse; modules may add checks for their own folders.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/data_error.h"

namespace ember {

class AssetCache;

struct CheckReport {
  int filesChecked = 0;
  DataErrors errors;
};

// Needs an engine (a headless one will do); uses its own cache so every file is read afresh.
CheckReport CheckAssets(const std::filesystem::path& root);

// How the JSON files of one folder inside assets/ are built for the check, as the game would
// build them ("scenes": by the scenes room); the folder's files are built by it alone, and the
// folder checks below still run.
using DataFileBuild = void (*)(const nlohmann::json& doc, const std::string& file,
                               AssetCache& cache, DataErrors& errors);
bool RegisterDataFileBuild(std::string folder, DataFileBuild build);

// A check for the JSON files of one folder inside assets/ ("sounds", "levels"), beyond parsing;
// the folder "" means the files at the top of assets/.
using DataFileCheck = void (*)(const nlohmann::json& doc, const std::string& file,
                               DataErrors& errors);
bool RegisterDataFileCheck(std::string folder, DataFileCheck check);

// Names of the sounds the game can play, for `ember check --list-sounds`; the audio module
// registers where they come from.
using SoundNameProvider = std::vector<std::string> (*)();
bool RegisterSoundNameProvider(SoundNameProvider provider);
// Every provider's names, in registration order, each name once.
std::vector<std::string> RegisteredSoundNames();

}  // namespace ember
