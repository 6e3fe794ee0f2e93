#pragma once
// A picture file (SVG at its own size, PNG) decoded to RGBA pixels, for the outlines of the
// sprites cut from it. Decoding is the costly part of loading a sprite: the outline cache
// (sprite_outline_cache.h) lets the game skip it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/render/rect.h"

struct SDL_Surface;

namespace ember {

class PicturePixels {
 public:
  // `bytes` is the file's content, `extension` its type (".svg", ".png"). Null with `error`
  // set when it is no picture.
  static std::unique_ptr<PicturePixels> Decode(std::string_view bytes, const std::string& extension,
                                               std::string& error);
  ~PicturePixels();
  PicturePixels(const PicturePixels&) = delete;
  PicturePixels& operator=(const PicturePixels&) = delete;

  int width() const;
  int height() const;
  // The outline of the opaque pixels of `rect` (whole pixels), as OutlineFromAlpha makes it;
  // empty for a region not inside the picture.
  std::vector<Vector2> Outline(const Rect& rect, Vector2 pivot, float pixelsPerUnit) const;

 private:
  explicit PicturePixels(SDL_Surface* rgba) : rgba_(rgba) {}
  SDL_Surface* rgba_;
};

}  // namespace ember
