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
    if (texture) {
      SDL_RenderFlush(renderer);  // see SetScaleMode
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
  }
  return texture;
}

// Sets how `texture` is filtered for the draw that follows. SDL's GL renderer applies a new mode
// at once, binding the texture behind the back of the draws still queued (which may then draw
// with the wrong picture): those are sent first, and only a change is made.
inline void SetScaleMode(SDL_Renderer* renderer, SDL_Texture* texture, SDL_ScaleMode mode) {
  SDL_ScaleMode now = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode) return;
  SDL_RenderFlush(renderer);
  SDL_SetTextureScaleMode(texture, mode);
}

}  // namespace ember
