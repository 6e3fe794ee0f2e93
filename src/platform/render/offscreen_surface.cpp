/*
 * Pairs a surface in memory with a software renderer that draws into it. Create hands out an
 * object only when both exist, so the other methods use the pointers unchecked. PixelAt and
 * SavePng read through surface(), which flushes queued drawing first.
 */
#include "platform/render/offscreen_surface.h"

#include <SDL_image.h>

namespace ember {

Result<std::unique_ptr<OffscreenSurface>> OffscreenSurface::Create(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    return Failure{"picture size must be between 1x1 and 16384x16384"};
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return Failure{SDL_GetError()};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    // The error text is taken before the surface is freed, so that the cleanup cannot replace it.
    Failure failure{SDL_GetError()};
    SDL_FreeSurface(surface);
    return failure;
  }
  return std::unique_ptr<OffscreenSurface>(new OffscreenSurface(surface, renderer));
}

OffscreenSurface::~OffscreenSurface() {
  // The renderer draws into the surface, so it has to go first.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

SDL_Surface* OffscreenSurface::surface() {
  SDL_RenderFlush(renderer_);
  return surface_;
}

Color OffscreenSurface::PixelAt(int x, int y) {
  SDL_Surface* s = surface();
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return Color::clear();
  // The pitch is in bytes and may exceed four times the width, so rows are stepped in bytes before
  // the pixel is read.
  const auto* row =
      static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
  Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
          static_cast<float>(b) / 255.f, static_cast<float>(a) / 255.f};
}

Result<void> OffscreenSurface::SavePng(const std::string& file) {
  // The picture is opaque: drop whatever alpha the drawing left behind.
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(surface(), SDL_PIXELFORMAT_RGB24, 0);
  if (!opaque) return Failure{SDL_GetError()};
  int rc = IMG_SavePNG(opaque, file.c_str());
  SDL_FreeSurface(opaque);
  if (rc != 0) return Failure{IMG_GetError()};
  return {};
}

}  // namespace ember
