#pragma once
// Drawing with no display: SDL's software renderer on a plain surface in memory. Used for
// screenshots and tests; needs no X server.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/engine/result.h"
#include "platform/math/vector.h"

namespace ember {

class OffscreenSurface {
 public:
  // Fails when the surface or its renderer cannot be made.
  static Result<std::unique_ptr<OffscreenSurface>> Create(int width, int height);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The picture as drawn so far (pending drawing is flushed first).
  SDL_Surface* surface();
  Color PixelAt(int x, int y);
  Result<void> SavePng(const std::string& file);

 private:
  OffscreenSurface(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface), renderer_(renderer) {}
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

}  // namespace ember
