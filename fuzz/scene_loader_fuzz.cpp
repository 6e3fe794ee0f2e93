// Feeds arbitrary bytes to the scene and template loader: it must report errors, never crash,
// leak, read outside the assets folder or build an object holding a number that is not finite.
// The engine's components (physics, drawing, audio) are there, the game's are not: what is built
// runs for one frame. scripts/fuzz builds and runs it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/component_registry.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/scenes/scene_loader.h"

#include "fuzz_support.h"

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

// This target's own list, after the engine's (fuzz/CMakeLists.txt).
namespace ember {
void RegisterFuzzComponents(ComponentRegistry& registry) {
  registry.Add<FuzzProbe>();
}
}  // namespace ember

namespace {
// A small assets folder with one template and one picture, so references can succeed too.
bool PrepareAssets() {
  const std::filesystem::path& root = ember::fuzz::ProcessFolder("scene-loader");
  ember::fuzz::WriteFile(
      root / "templates" / "Crate.json",
      R"({"name": "Crate", "components": [{"type": "FuzzProbe", "target": {"ref": "Lid"}}],
            "children": [{"name": "Lid"}]})");
  ember::fuzz::WriteFile(root / "sprites" / "Box.svg",
                         R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                         R"(<rect x="1" y="2" width="6" height="5" fill="#c84"/></svg>)");
  ember::SetAssetRoot(root);
  ember::fuzz::QuietLog();
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = PrepareAssets();
  (void)prepared;
  ember::Engine engine;  // a fresh one: the same frame for the same input, whatever ran before
  ember::Random::InitState(1);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ember::ParsedDataFile parsed = ember::ParseDataText(text, "scenes/Fuzz.json");
  if (!parsed.errors.empty()) return 0;
  ember::DataErrors errors;
  if (parsed.doc.is_object() && parsed.doc.contains("objects")) {
    ember::SceneId scene = engine.CreateScene("Fuzz");
    for (ember::GameObject* root : ember::BuildSceneObjects(parsed.doc, parsed.name, scene,
                                                            ember::AssetCache::Current(), errors))
      ember::fuzz::ExpectFiniteFields(*root);
  } else {
    ember::GameObject* t =
        ember::BuildTemplate(parsed.doc, parsed.name, ember::AssetCache::Current(), errors);
    if (t) {
      ember::fuzz::ExpectFiniteFields(*t);
      ember::Instantiate(*t);
    }
  }
  engine.RunFrames(1);
  return 0;
}
