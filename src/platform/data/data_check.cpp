#include "platform/data/data_check.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_asset.h"
#include "platform/data/data_file.h"
#include "platform/engine/engine.h"

namespace ember {
namespace fs = std::filesystem;

namespace {

std::vector<std::pair<std::string, DataFileBuild>>& FolderBuilds() {
  static std::vector<std::pair<std::string, DataFileBuild>> builds;
  return builds;
}
std::vector<std::pair<std::string, DataFileCheck>>& FolderChecks() {
  static std::vector<std::pair<std::string, DataFileCheck>> checks;
  return checks;
}
std::vector<SoundNameProvider>& SoundProviders() {
  static std::vector<SoundNameProvider> providers;
  return providers;
}

// Puts the asset root back however a check ends.
class RootOverride {
 public:
  explicit RootOverride(const fs::path& root) : previous_(AssetRoot()) { SetAssetRoot(root); }
  ~RootOverride() { SetAssetRoot(previous_); }

 private:
  fs::path previous_;
};

bool InFolder(const std::string& name, const std::string& folder) {
  return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
         name[folder.size()] == '/';
}

// The build registered for the folder `name` lies in, or null.
DataFileBuild BuildFor(const std::string& name) {
  for (auto& [folder, build] : FolderBuilds())
    if (InFolder(name, folder)) return build;
  return nullptr;
}

void CheckFile(const fs::path& file, const std::string& name, AssetCache& cache,
               DataErrors& errors) {
  EnsureModulesRegistered();
  if (Result<fs::path> resolved = ResolveAssetPath(name); !resolved) {
    errors.Add(name, "", resolved.error());  // a link that points outside is never read
    return;
  }
  ParsedDataFile parsed = ParseDataFile(file, name);
  if (!parsed.errors.empty()) {
    errors.Append(parsed.errors);
    return;
  }
  bool isData =
      parsed.doc.is_object() && parsed.doc.contains("type") && !parsed.doc.contains("components");
  std::string whyNot;
  if (DataFileBuild build = BuildFor(name)) {
    build(parsed.doc, name, cache, errors);
  } else if (InFolder(name, "templates") || (InFolder(name, "resources") && !isData)) {
    cache.Load(name, std::type_index(typeid(GameObject)), errors, whyNot);
  } else if (InFolder(name, "data") || InFolder(name, "resources") ||
             (isData && parsed.doc["type"].is_string() &&
              DataAssetRegistry::Find(parsed.doc["type"].get<std::string>()))) {
    // Data assets may live in any folder (materials/, meshes/): the type says what they are.
    BuildDataAsset(parsed.doc, name, "", cache, errors);
  }
  for (auto& [folder, check] : FolderChecks()) {
    // An empty folder names the files at the top of assets/ (sounds.json).
    bool applies = folder.empty() ? name.find('/') == std::string::npos : InFolder(name, folder);
    if (applies) check(parsed.doc, name, errors);
  }
}

}  // namespace

CheckReport CheckAssets(const fs::path& root) {
  CheckReport report;
  RootOverride useRoot(root);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    report.errors.Add(root.generic_string(), "", "is not a folder");
    return report;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  if (ec) report.errors.Add(root.generic_string(), "", "cannot be listed: " + ec.message());
  std::sort(files.begin(), files.end());

  for (auto& name : ComponentRegistry::Shared().Duplicates())
    report.errors.Add("(components)", "", "component type \"" + name + "\" registered twice");
  AssetCache cache;  // its own: every file is read and reported afresh
  DataErrors found;
  for (auto& file : files) {
    ++report.filesChecked;
    CheckFile(file, file.lexically_relative(root).generic_string(), cache, found);
  }
  // A file can be read twice: on its own (data assets, sprites and scenes are built directly)
  // and through the cache when another file refers to it. The second read finds the same
  // faults again; each is reported once.
  std::set<std::string> told;
  for (const DataError& e : found.all())
    if (told.insert(e.ToString()).second) report.errors.Add(e.file, e.path, e.message);
  return report;
}

bool RegisterDataFileBuild(std::string folder, DataFileBuild build) {
  FolderBuilds().emplace_back(std::move(folder), build);
  return true;
}

bool RegisterDataFileCheck(std::string folder, DataFileCheck check) {
  FolderChecks().emplace_back(std::move(folder), check);
  return true;
}

bool RegisterSoundNameProvider(SoundNameProvider provider) {
  SoundProviders().push_back(provider);
  return true;
}

std::vector<std::string> RegisteredSoundNames() {
  EnsureModulesRegistered();
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (SoundNameProvider provider : SoundProviders())
    for (auto& name : provider())
      if (seen.insert(name).second) names.push_back(name);
  return names;
}

}  // namespace ember
