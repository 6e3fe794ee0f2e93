/*
 * Renders a region of a texture once at the wanted size and tint, then hands the same result back
 * while the request stays the same. Get marks an entry as used; EndFrame destroys unmarked entries
 * and clears the remaining marks, so a picture survives one EndFrame after its last Get. The map
 * owns the textures, so callers must not destroy them.
 */
#include "platform/controls/prepared_pictures.h"

namespace ember {

PreparedPictures::~PreparedPictures() {
  // SDL_DestroyRenderer frees its textures too, so this object must go before the renderer does.
  for (auto& [key, entry] : pictures_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* PreparedPictures::Get(SDL_Texture* source, const SDL_Rect& src, int w, int h,
                                   SDL_Color tint) {
  if (!source || w <= 0 || h <= 0) return nullptr;
  Uint32 rgb = (Uint32{tint.r} << 16) | (Uint32{tint.g} << 8) | Uint32{tint.b};
  // Tint alpha is not in the key, so a fading picture keeps reusing one entry.
  Key key{source, src.x, src.y, src.w, src.h, w, h, rgb};
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
      SDL_DestroyTexture(target);
      return nullptr;
    }
    // The region's own pixels, alpha included, stretched and tinted once.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    // Without blending, the source's alpha is copied as it is instead of being mixed into the
    // cleared target.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(renderer_, source, &src, nullptr);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    it = pictures_.emplace(key, Entry{target, false}).first;
  }
  it->second.used = true;
  return it->second.texture;
}

void PreparedPictures::EndFrame() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (!it->second.used) {
      SDL_DestroyTexture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace ember
