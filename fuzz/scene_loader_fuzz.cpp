// Feeds arbitrary bytes to the scene and template loader: it must report errors, never crash,
// leak or read outside the assets folder. Build with clang (CXX=clang++), then run it on a copy of
// fuzz/corpus/scenes (libFuzzer adds what it finds to the first folder it is given).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/asset_cache.h"
#include "platform/asset_paths.h"
#include "platform/component_registry.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"

enum class FuzzMode { Calm, Wild };
EMBER_ENUM_NAMES(FuzzMode, "Calm", "Wild");

namespace {

struct Step {
  ember::Vector2 at;
  std::vector<float> waits;
  ember::Ref<ember::GameObject> marker;
  template <class V>
  void Fields(V& v) {
    v("at", at);
    v("waits", waits);
    v("marker", marker);
  }
};

// Every kind of field, so that every reader is reachable from the input.
class FuzzProbe : public ember::Behaviour {
  EMBER_COMPONENT(FuzzProbe)
  bool on = false;
  int count = 0;
  float speed = 0;
  std::string label;
  ember::Vector2 offset;
  ember::Vector3 home;
  ember::Color tint;
  FuzzMode mode = FuzzMode::Calm;
  std::vector<Step> steps;
  std::vector<std::vector<int>> grid;
  ember::Ref<ember::GameObject> target;
  ember::Ref<ember::Transform> anchor;
  ember::Ref<FuzzProbe> other;
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("on", on);
    v("count", count);
    v("speed", speed);
    v("label", label);
    v("offset", offset);
    v("home", home);
    v("tint", tint);
    v("mode", mode);
    v("steps", steps);
    v("grid", grid);
    v("target", target);
    v("anchor", anchor);
    v("other", other);
  }
};

}  // namespace

EMBER_REGISTER_COMPONENT(FuzzProbe);

namespace {
// A small assets folder with one template, so template references can succeed too.
bool PrepareAssets() {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "ember_scene_loader_fuzz";
  fs::create_directories(root / "templates");
  std::ofstream(root / "templates" / "Crate.json")
      << R"({"name": "Crate", "components": [{"type": "FuzzProbe", "target": {"ref": "Lid"}}],
            "children": [{"name": "Lid"}]})";
  ember::SetAssetRoot(root);
  ember::Debug::SetEchoToStderr(false);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = PrepareAssets();
  (void)prepared;
  ember::Engine engine;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ember::ParsedDataFile parsed = ember::ParseDataText(text, "scenes/Fuzz.json");
  if (!parsed.errors.empty()) return 0;
  ember::DataErrors errors;
  if (parsed.doc.is_object() && parsed.doc.contains("objects")) {
    ember::SceneId scene = engine.CreateScene("Fuzz");
    ember::BuildSceneObjects(parsed.doc, parsed.name, scene, ember::AssetCache::Current(), errors);
  } else {
    ember::GameObject* t =
        ember::BuildTemplate(parsed.doc, parsed.name, ember::AssetCache::Current(), errors);
    if (t) ember::Instantiate(*t);
  }
  engine.RunFrames(1);
  return 0;
}
