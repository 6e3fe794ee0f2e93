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
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_check.h"
#include "platform/data/data_file.h"
#include "platform/data/json_fields.h"
#include "platform/render/picture_pixels.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_loader.h"
#include "platform/render/sprite_outline_cache.h"

namespace ember {
namespace {

constexpr float kPixelsPerUnit = 100;

// A picture file's bytes, its size and the outlines of regions of it: from the build's outline
// cache when the bytes are the ones it was made from, else decoded (once) from the bytes.
class Picture {
 public:
  // False (with an error for `file`, at `path`) when the picture cannot be read.
  bool Open(const std::filesystem::path& picture, const std::string& file, const std::string& path,
            DataErrors& errors) {
    std::ifstream in(picture, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      errors.Add(file, path, "cannot read the picture: cannot open " + picture.string());
      return false;
    }
    bytes_ = text.str();
    extension_ = picture.extension().string();
    cached_ = SpriteOutlineCache::OfAssetRoot().Find(PictureKey::Of(bytes_));
    return cached_ || Decode(file, path, errors);
  }
  int width() const { return cached_ ? cached_->width : pixels_->width(); }
  int height() const { return cached_ ? cached_->height : pixels_->height(); }

  // The outline of the opaque pixels of the sprite's region; empty when none is opaque (or the
  // picture, not in the cache, cannot be decoded after all).
  std::vector<Vector2> Outline(const Sprite& sprite, const std::string& file,
                               const std::string& path, DataErrors& errors) {
    OutlineRegion region{sprite.rect(), sprite.pivot(), sprite.pixelsPerUnit()};
    if (cached_)
      if (const std::vector<Vector2>* outline = cached_->Find(region)) return *outline;
    if (!pixels_ && !Decode(file, path, errors)) return {};
    return pixels_->Outline(region.rect, region.pivot, region.pixelsPerUnit);
  }

 private:
  bool Decode(const std::string& file, const std::string& path, DataErrors& errors) {
    std::string error;
    pixels_ = PicturePixels::Decode(bytes_, extension_, error);
    if (!pixels_) errors.Add(file, path, error);
    return pixels_ != nullptr;
  }

  std::string bytes_, extension_;
  const CachedPicture* cached_ = nullptr;
  std::unique_ptr<PicturePixels> pixels_;
};

LoadedAsset Own(std::unique_ptr<Sprite> sprite) {
  LoadedAsset out;
  out.object = sprite.get();
  out.owned = std::move(sprite);
  return out;
}

LoadedAsset LoadSpriteFile(const std::filesystem::path& file, const std::string&, AssetCache&,
                           DataErrors& errors) {
  Picture picture;
  const std::string name = AssetDisplayName(file);
  if (!picture.Open(file, name, "", errors)) return {};
  auto sprite = Sprite::Create(
      file.stem().string(), name,
      Rect{0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
      {0.5f, 0.5f}, kPixelsPerUnit);
  std::vector<Vector2> outline = picture.Outline(*sprite, name, "", errors);
  if (!outline.empty()) sprite->OverridePhysicsShape({outline});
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
  Picture pixels;
  if (!pixels.Open(*picture, file, "/fields/texture", errors)) return nullptr;
  const Rect& r = sprite->rect();
  if (!WholePixels(r) || r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
      r.xMax() > static_cast<float>(pixels.width()) ||
      r.yMax() > static_cast<float>(pixels.height())) {
    errors.Add(file, "/fields/rect",
               "expected whole pixels inside the picture's " + std::to_string(pixels.width()) +
                   " x " + std::to_string(pixels.height()));
  } else if (sprite->physicsShapes().empty()) {
    std::vector<Vector2> outline = pixels.Outline(*sprite, file, "/fields/texture", errors);
    if (!outline.empty()) sprite->OverridePhysicsShape({outline});
  }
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
