#pragma once
// Offscreen textures that a painter draws into, remade only when the size changes.
#include <SDL.h>

namespace ember {

// `texture` is kept when it already has this size; otherwise it is replaced by a new target
// texture (linear filtering). Returns it, or null when SDL could not make one.
inline SDL_Texture* EnsureRenderTarget(SDL_Renderer* renderer, SDL_Texture*& texture, int w,
                                       int h) {
  int tw = 0, th = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  if (!texture || tw != w || th != h) {
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace ember
