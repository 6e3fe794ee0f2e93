/*
 * Keeps the table of data asset factories by type name and builds assets from JSON with it.
 * LoadDataAssetFileAs parses a file and hands the document to BuildDataAsset, which finds the
 * factory, creates the object and has its VisitFields read "fields", with references loaded
 * through the same cache. Any error added on the way means no asset is returned.
 */
#include "platform/data/data_asset.h"

#include <stdexcept>

#include <map>

#include <nlohmann/json.hpp>

#include "platform/data/asset_refs.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_file.h"
#include "platform/data/json_fields.h"

namespace ember {
using nlohmann::json;

namespace {
// A local static exists from the first call on, so registration does not depend on the order in
// which source files are initialised.
std::map<std::string, DataAssetFactory, std::less<>>& Factories() {
  static std::map<std::string, DataAssetFactory, std::less<>> factories;
  return factories;
}
}  // namespace

// The first factory for a name stays; a repeat returns false. Unlike Find, this does not call
// EnsureModulesRegistered, because it runs from inside the lists which that call starts.
bool DataAssetRegistry::Register(std::string_view typeName, DataAssetFactory factory) {
  return Factories().emplace(std::string(typeName), factory).second;
}

DataAssetFactory DataAssetRegistry::Find(std::string_view typeName) {
  EnsureModulesRegistered();
  auto it = Factories().find(typeName);
  return it == Factories().end() ? nullptr : it->second;
}

std::vector<std::string> DataAssetRegistry::Names() {
  EnsureModulesRegistered();
  std::vector<std::string> names;
  for (auto& [name, factory] : Factories()) names.push_back(name);
  return names;
}

std::unique_ptr<DataAsset> BuildDataAsset(const json& doc, const std::string& file,
                                          std::string_view expected, AssetCache& cache,
                                          DataErrors& errors) {
  // The list may already hold errors from other files, so success is judged by growth: 3 on entry
  // and 4 at the end means failure.
  std::size_t before = errors.size();
  if (!doc.is_object()) {
    errors.Add(
        file, "",
        "expected a data asset {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(doc));
    return nullptr;
  }
  auto type = doc.find("type");
  if (type == doc.end() && (doc.contains("name") || doc.contains("components"))) {
    errors.Add(file, "",
               "expected a data asset {\"type\": ..., \"fields\": {...}}, got a template");
    return nullptr;
  }
  if (type == doc.end() || !type->is_string()) {
    errors.Add(file, type == doc.end() ? "" : "/type", "expected a data asset type name");
    return nullptr;
  }
  // An unknown key does not stop the build, so faults in the fields are still reported in the same
  // pass, but the final count then refuses the asset.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "fields")
      errors.Add(file, JsonPath("", it.key()), "unknown key");
  const auto& typeName = type->get_ref<const std::string&>();
  DataAssetFactory factory = DataAssetRegistry::Find(typeName);
  if (!factory) {
    errors.Add(file, "/type", "unknown data asset type \"" + typeName + "\"");
    return nullptr;
  }
  // Names are compared exactly, so a type derived from the expected one is refused as well.
  if (!expected.empty() && typeName != expected) {
    errors.Add(file, "/type", "expected a " + std::string(expected) + ", got \"" + typeName + "\"");
    return nullptr;
  }
  std::unique_ptr<DataAsset> asset = factory();
  asset->name = std::filesystem::path(file).stem().string();
  // "fields" may be left out; the asset then stays as its factory made it.
  if (auto fields = doc.find("fields"); fields != doc.end()) {
    if (!fields->is_object()) {
      errors.Add(file, "/fields", "expected an object, got " + DescribeJson(*fields));
    } else {
      AssetRefResolver refs(file, cache, errors);
      JsonReadVisitor reader(*fields, file, "/fields", &refs, errors);
      try {
        asset->VisitFields(reader);
        reader.Finish();
      } catch (const std::exception& e) {  // a value the asset cannot hold
        errors.Add(file, "/fields", e.what());
      }
    }
  }
  // Drops an asset that was only partly filled, including after an exception caught above.
  if (errors.size() != before) return nullptr;
  return asset;
}

LoadedAsset LoadDataAssetFileAs(const std::filesystem::path& file, const std::string& name,
                                std::string_view typeName, AssetCache& cache, DataErrors& errors) {
  ParsedDataFile parsed = ParseDataFile(file, name);
  if (!parsed.errors.empty()) {
    errors.Append(parsed.errors);
    return {};
  }
  std::unique_ptr<DataAsset> asset = BuildDataAsset(parsed.doc, name, typeName, cache, errors);
  LoadedAsset loaded;
  // Taken before the move, which leaves `asset` null. After a failed build it is null already.
  loaded.object = asset.get();
  loaded.owned = std::move(asset);
  return loaded;
}

}  // namespace ember
