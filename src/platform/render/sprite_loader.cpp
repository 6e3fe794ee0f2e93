// Sprites load from SVG and PNG files (the whole picture, pivot in the middle, 100 pixels per
// unit) and from JSON files that name a region of a picture, so that the frames of an animation
// can share one picture (and be drawn in one batch):
//
//   sprites/Flame1.json
//   { "type": "Sprite", "fields": { "texture": "sprites/FlameSheet.svg",
//       "rect": { "x": 0, "y": 0, "width": 64, "height": 96 },   pixels, y down from the top
//       "pivot": [0.5, 0.1], "pixelsPerUnit": 100 } }             the defaults as for a file
//
// Either way the outline is made from the opaque pixels of the region, unless the file gives
// its own "physicsShape". `ember check` builds every sprite file under sprites/.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_check.h"
#include "platform/data/json_fields.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_loader.h"
#include "platform/render/sprite_outline.h"
#include "platform/scenes/scene_loader.h"

namespace ember {
namespace {

constexpr float kPixelsPerUnit = 100;

// The picture as RGBA pixels; null (with an error for `file`, at `path`) when it cannot be read.
SDL_Surface* LoadRgba(const std::filesystem::path& picture, const std::string& file,
                      const std::string& path, DataErrors& errors) {
  SDL_Surface* loaded = IMG_Load(picture.c_str());
  if (!loaded) {
    errors.Add(file, path, std::string("cannot read the picture: ") + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) errors.Add(file, path, std::string("cannot convert the picture: ") + SDL_GetError());
  return rgba;
}

// The outline of the opaque pixels of `rect` (whole pixels of the picture).
std::vector<Vector2> RegionOutline(SDL_Surface* rgba, const Sprite& sprite) {
  const Rect& r = sprite.rect();
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<std::ptrdiff_t>(y0 + y) * rgba->pitch;
    for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = row[(x0 + x) * 4 + 3];
  }
  return OutlineFromAlpha(alpha.data(), w, h, sprite.pivot(), sprite.pixelsPerUnit());
}

LoadedAsset Own(std::unique_ptr<Sprite> sprite) {
  LoadedAsset out;
  out.object = sprite.get();
  out.owned = std::move(sprite);
  return out;
}

LoadedAsset LoadSpriteFile(const std::filesystem::path& file, const std::string&, AssetCache&,
                           DataErrors& errors) {
  SDL_Surface* rgba = LoadRgba(file, AssetDisplayName(file), "", errors);
  if (!rgba) return {};
  auto sprite = Sprite::Create(file.stem().string(), AssetDisplayName(file),
                               Rect{0, 0, static_cast<float>(rgba->w), static_cast<float>(rgba->h)},
                               {0.5f, 0.5f}, kPixelsPerUnit);
  std::vector<Vector2> outline = RegionOutline(rgba, *sprite);
  if (!outline.empty()) sprite->OverridePhysicsShape({outline});
  SDL_FreeSurface(rgba);
  return Own(std::move(sprite));
}

bool WholePixels(const Rect& r) {
  // No cast to int here: a value beyond the int range (1e30) is no number of pixels either.
  auto whole = [](float v) { return std::trunc(v) == v; };
  return whole(r.x) && whole(r.y) && whole(r.width) && whole(r.height);
}

// Builds the region sprite a parsed sprite file describes; null (with errors) when it cannot.
std::unique_ptr<Sprite> BuildSpriteRegion(const nlohmann::json& doc, const std::string& file,
                                          DataErrors& errors) {
  const std::size_t before = errors.size();
  auto type = doc.is_object() ? doc.find("type") : doc.end();
  if (type == doc.end() || *type != "Sprite") {
    errors.Add(file, doc.is_object() && type != doc.end() ? "/type" : "",
               "expected a sprite {\"type\": \"Sprite\", \"fields\": {...}}");
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "fields")
      errors.Add(file, JsonPath("", it.key()), "unknown key");
  auto fields = doc.find("fields");
  if (fields == doc.end() || !fields->is_object()) {
    errors.Add(file, "/fields", "expected the sprite's fields");
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  JsonReadVisitor reader(*fields, file, "/fields", nullptr, errors);
  sprite->Fields(reader);
  reader.Finish();
  if (errors.size() != before) return nullptr;
  if (sprite->name().empty()) sprite->SetName(std::filesystem::path(file).stem().string());
  if (!(sprite->pixelsPerUnit() > 0)) {
    errors.Add(file, "/fields/pixelsPerUnit", "expected a number above 0");
    return nullptr;
  }
  Result<std::filesystem::path> picture =
      sprite->hasTexture() ? ResolveAssetPath(sprite->texture())
                           : Failure{"expected the picture the sprite is a region of"};
  if (!picture) {
    errors.Add(file, "/fields/texture", picture.error());
    return nullptr;
  }
  SDL_Surface* rgba = LoadRgba(*picture, file, "/fields/texture", errors);
  if (!rgba) return nullptr;
  const Rect& r = sprite->rect();
  if (!WholePixels(r) || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
      r.xMax() > static_cast<float>(rgba->w) || r.yMax() > static_cast<float>(rgba->h)) {
    errors.Add(file, "/fields/rect",
               "expected whole pixels inside the picture's " + std::to_string(rgba->w) + " x " +
                   std::to_string(rgba->h));
  } else if (sprite->physicsShapes().empty()) {
    std::vector<Vector2> outline = RegionOutline(rgba, *sprite);
    if (!outline.empty()) sprite->OverridePhysicsShape({outline});
  }
  SDL_FreeSurface(rgba);
  return errors.size() == before ? std::move(sprite) : nullptr;
}

LoadedAsset LoadSpriteRegionFile(const std::filesystem::path& file, const std::string& name,
                                 AssetCache&, DataErrors& errors) {
  ParsedDataFile parsed = ParseDataFile(file, name);
  if (!parsed.errors.empty()) {
    errors.Append(parsed.errors);
    return {};
  }
  return Own(BuildSpriteRegion(parsed.doc, parsed.name, errors));
}

void CheckSpriteFile(const nlohmann::json& doc, const std::string& file, DataErrors& errors) {
  BuildSpriteRegion(doc, file, errors);
}

}  // namespace

void RegisterSpriteLoaders() {
  AssetLoaders::Register(std::type_index(typeid(Sprite)), {".svg", ".png"}, &LoadSpriteFile);
  AssetLoaders::Register(std::type_index(typeid(Sprite)), {".json"}, &LoadSpriteRegionFile);
  RegisterDataFileCheck("sprites", &CheckSpriteFile);
}

}  // namespace ember
