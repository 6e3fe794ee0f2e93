// Feeds arbitrary bytes to the sprite region reader as sprites/Fuzz.json: a sprite loads only
// with whole pixels inside its picture, a scale above 0 and finite numbers everywhere, or there
// is a data error naming the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/render/sprite.h"

#include "fuzz_support.h"

namespace {

std::string Svg(int width, int height, const std::string& shapes) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(width) +
         R"(" height=")" + std::to_string(height) + R"(">)" + shapes + "</svg>";
}

// Two pictures: a small sheet of two frames, and one of the real sheet's size (the seeds taken
// from the game's sprites name it). sprites/Text.svg is not a picture.
bool PrepareAssets() {
  const std::filesystem::path& root = ember::fuzz::ProcessFolder("sprite-region");
  ember::fuzz::WriteFile(root / "sprites" / "Sheet.svg",
                         Svg(16, 8,
                             R"(<rect x="1" y="1" width="6" height="6" fill="#f80"/>)"
                             R"(<circle cx="12" cy="4" r="3" fill="#fc0"/>)"));
  ember::fuzz::WriteFile(root / "sprites" / "FireTiles.svg",
                         Svg(360, 180,
                             R"(<rect x="20" y="40" width="80" height="140" fill="#f60"/>)"
                             R"(<rect x="140" y="60" width="80" height="120" fill="#f80"/>)"
                             R"(<circle cx="300" cy="120" r="50" fill="#fa0"/>)"));
  ember::fuzz::WriteFile(root / "sprites" / "Text.svg", "not a picture");
  ember::SetAssetRoot(root);
  ember::fuzz::QuietLog();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = PrepareAssets();
  (void)prepared;
  ember::fuzz::WriteFile(ember::AssetRoot() / "sprites" / "Fuzz.json",
                         std::string_view(reinterpret_cast<const char*>(data), size));
  ember::AssetCache cache;  // its own, so every input is read afresh
  ember::DataErrors errors;
  std::string whyNot;
  ember::Sprite* sprite = cache.Load<ember::Sprite>("sprites/Fuzz.json", errors, whyNot);
  if (!sprite) {
    if (errors.empty() && whyNot.empty()) ember::fuzz::Fail("no sprite and no reason");
    for (const ember::DataError& e : errors.all())
      if (e.file != "sprites/Fuzz.json") ember::fuzz::Fail("an error naming " + e.file);
    return 0;
  }
  if (!errors.empty()) ember::fuzz::Fail("a sprite loaded with data errors");
  ember::fuzz::FiniteCheck check("the sprite");
  sprite->Fields(check);
  const ember::Rect& r = sprite->rect();
  if (!(sprite->pixelsPerUnit() > 0)) ember::fuzz::Fail("a scale that is not above 0");
  if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0)
    ember::fuzz::Fail("a region outside its picture");
  ember::Vector2 world = sprite->worldSize();
  if (!std::isfinite(world.x) || !std::isfinite(world.y))
    ember::fuzz::Fail("a world size that is not finite");
  return 0;
}
