#pragma once
// Outlines of the game's sprites, made at build time so that loading a sprite does not have to
// decode its picture: the build writes the file beside its assets (`sprite_outlines.cache`, by
// tools/outlines), and the sprite loader takes a picture's size and outlines from it when the
// picture's bytes are the ones it was made from. Anything not in it (another assets folder, a
// changed picture, a region the build did not know) is made from the pixels as before.
//
//   { "format": 1, "pictures": [ { "hash": "9f0c...", "bytes": 1234, "width": 100, "height": 300,
//       "outlines": [ { "rect": [0, 0, 100, 300], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
//                       "points": [x0, y0, x1, y1, ...] } ] } ] }
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/rect.h"

namespace ember {

// What a picture's content is known by: a 64-bit FNV-1a hash of its bytes and their count.
struct PictureKey {
  std::uint64_t hash = 0;
  std::size_t bytes = 0;
  static PictureKey Of(std::string_view content);
  auto operator<=>(const PictureKey&) const = default;
};

// The region, pivot and scale an outline was made for.
struct OutlineRegion {
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  bool operator==(const OutlineRegion&) const = default;
};

struct CachedPicture {
  int width = 0, height = 0;
  std::vector<std::pair<OutlineRegion, std::vector<Vector2>>> outlines;
  // The outline made for `region`; null when the build did not make one.
  const std::vector<Vector2>* Find(const OutlineRegion& region) const;
};

class SpriteOutlineCache {
 public:
  static constexpr const char* kFileName = "sprite_outlines.cache";
  // Raise when the outline or the file changes, so that an old file is not believed.
  static constexpr int kFormat = 1;

  // Reads the file; false (and an empty cache) when it is missing, unreadable or of another
  // format.
  bool Read(const std::filesystem::path& file);
  std::string Text() const;

  const CachedPicture* Find(PictureKey key) const;
  CachedPicture& Add(PictureKey key, int width, int height);
  std::size_t size() const { return pictures_.size(); }

  // The cache beside the game's assets folder, read once per folder.
  static const SpriteOutlineCache& OfAssetRoot();

 private:
  std::map<PictureKey, CachedPicture> pictures_;
};

}  // namespace ember
