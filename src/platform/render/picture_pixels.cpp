/*
 * Decodes a picture from memory into one RGBA surface and traces outlines from its alpha. Decode
 * gives an object only once the conversion has worked, so the other methods rely on `rgba_` being
 * set. Outline gathers a region's alpha into a tight array for OutlineFromAlpha.
 */
#include "platform/render/picture_pixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>

#include "platform/render/sprite_outline.h"

namespace ember {

std::unique_ptr<PicturePixels> PicturePixels::Decode(std::string_view bytes,
                                                     const std::string& extension,
                                                     std::string& error) {
  // SDL reads the caller's bytes in place, which suffices because loading ends before Decode
  // returns.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The type helps only formats without a signature; the others are told by their bytes.
  std::string type = extension.starts_with('.') ? extension.substr(1) : extension;
  // The 1 makes SDL_image close `rw` itself, even when loading fails.
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type.c_str()) : nullptr;
  if (!loaded) {
    error = std::string("cannot read the picture: ") + IMG_GetError();
    return nullptr;
  }
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, which Outline needs to find
  // alpha at offset 3.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = std::string("cannot convert the picture: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<PicturePixels>(new PicturePixels(rgba));
}

PicturePixels::~PicturePixels() {
  SDL_FreeSurface(rgba_);
}

int PicturePixels::width() const {
  return rgba_->w;
}

int PicturePixels::height() const {
  return rgba_->h;
}

std::vector<Vector2> PicturePixels::Outline(const Rect& r, Vector2 pivot,
                                            float pixelsPerUnit) const {
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  // A region that sticks out is refused, not trimmed: x 40 with width 30 in a picture 64 wide ends
  // at 70 and gives no points.
  if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > rgba_->w || y0 + h > rgba_->h) return {};
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba_->pixels) +
                      static_cast<std::ptrdiff_t>(y0 + y) * rgba_->pitch;
    for (int x = 0; x < w; ++x)
      alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
            static_cast<std::size_t>(x)] = row[(x0 + x) * 4 + 3];
  }
  return OutlineFromAlpha(alpha.data(), w, h, pivot, pixelsPerUnit);
}

}  // namespace ember
