// Sprites load from SVG and PNG files: the whole picture, pivot in the middle, 100 pixels per
// unit, and an outline made from its opaque pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "platform/asset_cache.h"
#include "platform/asset_paths.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_outline.h"

namespace ember {
namespace {

LoadedAsset LoadSpriteFile(const std::filesystem::path& file, const std::string& name, AssetCache&,
                           DataErrors& errors) {
  LoadedAsset out;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    errors.Add(AssetDisplayName(file), "",
               std::string("cannot read the picture: ") + IMG_GetError());
    return out;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    errors.Add(AssetDisplayName(file), "",
               std::string("cannot convert the picture: ") + SDL_GetError());
    return out;
  }
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(rgba->w) *
                                  static_cast<std::size_t>(rgba->h));
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                      static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      alpha[static_cast<std::size_t>(y * rgba->w + x)] = row[x * 4 + 3];
  }
  Vector2 pivot{0.5f, 0.5f};
  constexpr float kPixelsPerUnit = 100;
  auto sprite = Sprite::Create(file.stem().string(), AssetDisplayName(file),
                               Rect{0, 0, static_cast<float>(rgba->w), static_cast<float>(rgba->h)},
                               pivot, kPixelsPerUnit);
  std::vector<Vector2> outline =
      OutlineFromAlpha(alpha.data(), rgba->w, rgba->h, pivot, kPixelsPerUnit);
  if (!outline.empty()) sprite->OverridePhysicsShape({outline});
  SDL_FreeSurface(rgba);
  (void)name;
  out.object = sprite.get();
  out.owned = std::move(sprite);
  return out;
}

}  // namespace

EMBER_REGISTER_ASSET_LOADER(Sprite, &LoadSpriteFile, ".svg", ".png");

}  // namespace ember
