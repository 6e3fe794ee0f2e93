// Feeds arbitrary bytes to the data asset reader. The file is read as written (its "type" picks
// the asset) and then as every registered data asset type in turn, so the fields of one type's
// seeds reach every other type's reader, those added later included. Each build gives an asset
// of finite numbers or data errors, never both and never neither.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/scenes/scene_loader.h"

#include "fuzz_support.h"

namespace {

constexpr const char* kFile = "data/Fuzz.json";

// A plain template and a chunk, so references to templates can succeed.
bool PrepareAssets() {
  const std::filesystem::path& root = ember::fuzz::ProcessFolder("data-asset");
  ember::fuzz::WriteFile(root / "templates" / "Crate.json",
                         R"({"name": "Crate", "children": [{"name": "Lid"}]})");
  ember::fuzz::WriteFile(root / "templates" / "chunks" / "Room.json",
                         R"({"name": "Room", "components": [{"type": "ChunkDescription",
                             "left": -4, "right": 4}]})");
  ember::SetAssetRoot(root);
  ember::fuzz::QuietLog();
  return true;
}

void Build(const nlohmann::json& doc, std::string_view expected) {
  ember::DataErrors errors;
  std::unique_ptr<ember::DataAsset> asset =
      ember::BuildDataAsset(doc, kFile, expected, ember::AssetCache::Current(), errors);
  if (asset && !errors.empty()) ember::fuzz::Fail("an asset built with data errors");
  if (!asset && errors.empty()) ember::fuzz::Fail("no asset and no data error");
  for (const ember::DataError& e : errors.all())
    if (e.file != kFile) ember::fuzz::Fail("an error naming " + e.file);
  if (asset) ember::fuzz::ExpectFiniteFields(*asset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = PrepareAssets();
  (void)prepared;
  ember::Engine engine;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ember::ParsedDataFile parsed = ember::ParseDataText(text, kFile);
  if (!parsed.errors.empty()) return 0;
  Build(parsed.doc, "");
  if (!parsed.doc.is_object()) return 0;
  for (const std::string& type : ember::DataAssetRegistry::Names()) {
    nlohmann::json as = parsed.doc;
    as["type"] = type;
    Build(as, type);
  }
  return 0;
}
