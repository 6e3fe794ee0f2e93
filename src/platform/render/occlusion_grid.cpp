/*
 * Keeps one byte for each 16-pixel tile and answers how much of a rectangle still shows. Reset
 * sizes the grid and clears it, Cover turns bytes from 0 to 1, and Visible reads them, so an
 * answer reflects the Cover calls made since the last Reset. The rounding leans towards open:
 * Cover takes tiles that lie inside the copy, while Visible takes those the bounds merely touch.
 */
#include "platform/render/occlusion_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/render/texture_cache.h"

namespace ember {

void OcclusionGrid::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // Rounded up so that a partial tile at the far edge counts: a width of 100 gives 115 / 16 = 7
  // tiles, the last starting at pixel 96.
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  covered_.assign(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), 0);
}

void OcclusionGrid::Cover(const Picture& picture, const SDL_Rect& src, const SDL_FRect& dst,
                          bool flipX, bool flipY) {
  // Besides skipping copies too small to be worth testing, this keeps the divisions by dst.w and
  // dst.h below away from zero.
  if (picture.cellsX <= 0 || picture.cellsY <= 0 || dst.w < kTile || dst.h < kTile || src.w <= 0 ||
      src.h <= 0)
    return;
  // Whole tiles inside the copy: every pixel centre in them is half a pixel inside, which
  // rounding the copy's edges to whole pixels keeps.
  int x0 = static_cast<int>(std::ceil(dst.x / kTile));
  int y0 = static_cast<int>(std::ceil(dst.y / kTile));
  // With dst.x 10 and dst.w 50, x0 is 1 and x1 is floor(3.75) = 3, so tiles 1 and 2 are tested,
  // pixels 16 to 47.
  int x1 = std::min(static_cast<int>(std::floor((dst.x + dst.w) / kTile)), tilesX_);
  int y1 = std::min(static_cast<int>(std::floor((dst.y + dst.h) / kTile)), tilesY_);
  // Tiles on the far edges reach past the picture: only their part inside it must be filled.
  if (dst.x + dst.w >= static_cast<float>(width_)) x1 = tilesX_;
  if (dst.y + dst.h >= static_cast<float>(height_)) y1 = tilesY_;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  // Texels per screen pixel: 64 texels drawn 128 pixels wide give 0.5, so a tile spans 8 texels.
  float texelsX = static_cast<float>(src.w) / dst.w, texelsY = static_cast<float>(src.h) / dst.h;
  const int cell = Picture::kCell;
  for (int ty = y0; ty < y1; ++ty) {
    // The tile's rows in the texture, a texel to spare on either side.
    float a = (static_cast<float>(ty * kTile) - dst.y) * texelsY;
    float b = (static_cast<float>((ty + 1) * kTile) - dst.y) * texelsY;
    // A flipped copy reads the source from its other end: with src.h 64, rows 0 to 8 become 56 to
    // 64. Swapping the ends as well keeps a below b.
    if (flipY)
      std::tie(a, b) = std::pair(static_cast<float>(src.h) - b, static_cast<float>(src.h) - a);
    int cy0 = std::max(static_cast<int>(std::floor(static_cast<float>(src.y) + a - 1)) / cell, 0);
    // A tile on the far edge can reach past the copy, so the range is cut to cells the texture
    // has.
    int cy1 = std::min(static_cast<int>(std::ceil(static_cast<float>(src.y) + b + 1)) / cell,
                       picture.cellsY - 1);
    for (int tx = x0; tx < x1; ++tx) {
      std::uint8_t& tile = covered_[Index(tx, ty)];
      // Skipping a covered tile saves the cell scan and also stops a later, less opaque picture
      // from opening it again.
      if (tile) continue;
      float c = (static_cast<float>(tx * kTile) - dst.x) * texelsX;
      float d = (static_cast<float>((tx + 1) * kTile) - dst.x) * texelsX;
      if (flipX)
        std::tie(c, d) = std::pair(static_cast<float>(src.w) - d, static_cast<float>(src.w) - c);
      int cx0 = std::max(static_cast<int>(std::floor(static_cast<float>(src.x) + c - 1)) / cell, 0);
      int cx1 = std::min(static_cast<int>(std::ceil(static_cast<float>(src.x) + d + 1)) / cell,
                         picture.cellsX - 1);
      // One cell that is not opaque is enough to leave the tile open, and it ends both loops.
      bool opaque = true;
      for (int cy = cy0; cy <= cy1 && opaque; ++cy)
        for (int cx = cx0; cx <= cx1 && opaque; ++cx)
          opaque = picture.opaqueCells[static_cast<std::size_t>(cy) *
                                           static_cast<std::size_t>(picture.cellsX) +
                                       static_cast<std::size_t>(cx)] != 0;
      tile = opaque ? 1 : 0;
    }
  }
}

OcclusionGrid::Visibility OcclusionGrid::Visible(const SDL_FRect& bounds,
                                                 std::vector<SDL_Rect>& rects) const {
  rects.clear();
  int x0 = std::max(static_cast<int>(std::floor(bounds.x)) / kTile, 0);
  int y0 = std::max(static_cast<int>(std::floor(bounds.y)) / kTile, 0);
  // Rounded up to take in the last tile touched: bounds from 20 to 50 give x0 = 1 and x1 = 65 / 16
  // = 4, so tiles 1 to 3.
  int x1 =
      std::min((static_cast<int>(std::ceil(bounds.x + bounds.w)) + kTile - 1) / kTile, tilesX_);
  int y1 =
      std::min((static_cast<int>(std::ceil(bounds.y + bounds.h)) + kTile - 1) / kTile, tilesY_);
  if (bounds.x + bounds.w < 0 || bounds.y + bounds.h < 0 || x0 >= x1 || y0 >= y1)
    return Visibility::Whole;  // outside the grid: nothing is known to cover it
  int open = 0, all = (x1 - x0) * (y1 - y0);
  for (int ty = y0; ty < y1; ++ty)
    for (int tx = x0; tx < x1; ++tx) open += covered_[Index(tx, ty)] ? 0 : 1;
  if (open == 0) return Visibility::Hidden;
  // Hidden and Whole both return with `rects` empty, so callers must go by the result and not by
  // the list.
  if (open == all) return Visibility::Whole;
  // Runs of open tiles in each row; a run that continues the one above grows that rectangle.
  auto clipToBounds = [&](SDL_Rect r) {
    // Floor on the near sides and ceil on the far ones keep pixels that the bounds cover only in
    // part.
    int left = std::max(r.x, static_cast<int>(std::floor(bounds.x)));
    int top = std::max(r.y, static_cast<int>(std::floor(bounds.y)));
    int right = std::min(r.x + r.w, static_cast<int>(std::ceil(bounds.x + bounds.w)));
    int bottom = std::min(r.y + r.h, static_cast<int>(std::ceil(bounds.y + bounds.h)));
    return SDL_Rect{left, top, right - left, bottom - top};
  };
  // The buffer is a member so its memory is reused between calls; this const method therefore
  // writes shared state and must not run twice at once on one grid.
  std::vector<SDL_Rect>& runs = scratch_;
  runs.clear();
  std::size_t rowStart = 0;
  for (int ty = y0; ty < y1; ++ty) {
    // The slice from previousRow to previousEnd holds the rectangles that reach down to the row
    // above; it is empty for the first row.
    std::size_t previousRow = rowStart, previousEnd = runs.size();
    rowStart = runs.size();
    for (int tx = x0; tx < x1;) {
      if (covered_[Index(tx, ty)]) {
        ++tx;
        continue;
      }
      int start = tx;
      while (tx < x1 && !covered_[Index(tx, ty)]) ++tx;
      SDL_Rect run{start * kTile, ty * kTile, (tx - start) * kTile, kTile};
      bool grown = false;
      for (std::size_t i = previousRow; i < previousEnd; ++i) {
        SDL_Rect r = runs[i];
        // Only a run with the same left edge and width continues a rectangle: x 32, width 48 at y
        // 16 turns one of height 16 at y 0 into one of height 32. Entries emptied by a move have
        // width 0 and never match.
        if (r.x == run.x && r.w == run.w && r.y + r.h == run.y) {
          // Moved among this row's rectangles, so the next row can grow it again.
          runs[i].w = 0;
          r.h += kTile;
          runs.push_back(r);
          grown = true;
          break;
        }
      }
      if (!grown) runs.push_back(run);
    }
  }
  for (const SDL_Rect& r : runs)
    if (r.w > 0) {
      SDL_Rect c = clipToBounds(r);
      if (c.w > 0 && c.h > 0) rects.push_back(c);
    }
  return rects.empty() ? Visibility::Hidden : Visibility::Partly;
}

}  // namespace ember
