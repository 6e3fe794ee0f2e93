#pragma once
// Which parts of a camera's picture end up under opaque pictures drawn later, in square tiles:
// walked from the front of the draw order to the back, each upright opaque sprite covers the
// tiles its opaque pixels fill, and whatever lies behind is drawn only in the tiles still open
// (the sky only through the windows of the wall in front of it). Drawing a whole tile where
// only part of it shows costs a little fill but never changes the picture.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace ember {

struct Picture;

class OcclusionGrid {
 public:
  static constexpr int kTile = 16;  // pixels

  // An empty grid over a picture of `width` x `height` pixels.
  void Reset(int width, int height);
  // Marks the tiles that the opaque cells of `picture` fill when its part `src` (texture
  // pixels) is copied onto `dst` (flipped as asked). Pixels near a cell's edge may be blended
  // with its neighbours by the filtering, so a tile counts only with a texel to spare.
  void Cover(const Picture& picture, const SDL_Rect& src, const SDL_FRect& dst, bool flipX,
             bool flipY);
  enum class Visibility { Hidden, Whole, Partly };
  // How much of `bounds` is still open; for Partly, `rects` gets the open parts (tiles merged
  // into rectangles, cut to the bounds).
  Visibility Visible(const SDL_FRect& bounds, std::vector<SDL_Rect>& rects) const;

 private:
  // The tile's place in `covered_`, row after row.
  std::size_t Index(int tx, int ty) const {
    return static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesX_) +
           static_cast<std::size_t>(tx);
  }

  int tilesX_ = 0, tilesY_ = 0, width_ = 0, height_ = 0;
  std::vector<std::uint8_t> covered_;
  mutable std::vector<SDL_Rect> scratch_;
};

}  // namespace ember
