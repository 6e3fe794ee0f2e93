#include "platform/render/post_process_painter.h"

#include "platform/render/render_target.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/post_process_layer.h"

namespace ember {

PostProcessPainter::PostProcessPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

PostProcessPainter::~PostProcessPainter() {
  for (SDL_Texture* t : {scene_, half_, small_})
    if (t) SDL_DestroyTexture(t);
}

SDL_Texture* PostProcessPainter::Target(SDL_Texture*& texture, int w, int h) {
  return EnsureRenderTarget(renderer_, texture, w, h);
}

SDL_Texture* PostProcessPainter::SceneTarget(int w, int h) {
  return Target(scene_, std::max(w, 1), std::max(h, 1));
}

void PostProcessPainter::Composite(const PostProcessLayer& layer, SDL_Rect viewport) {
  if (!scene_) return;
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  int w = 0, h = 0;
  SDL_QueryTexture(scene_, nullptr, nullptr, &w, &h);
  bool bloom = layer.bloomIntensity > 0 && Target(half_, std::max(w / 4, 1), std::max(h / 4, 1)) &&
               Target(small_, std::max(w / 16, 1), std::max(h / 16, 1));
  if (bloom) {
    SDL_SetTextureBlendMode(scene_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, half_);
    SDL_RenderCopy(renderer_, scene_, nullptr, nullptr);
    SDL_SetTextureBlendMode(half_, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer_, small_);
    SDL_RenderCopy(renderer_, half_, nullptr, nullptr);
  }
  SDL_SetRenderTarget(renderer_, screen);
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_SetTextureBlendMode(scene_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, scene_, nullptr, nullptr);
  if (bloom) {
    auto amount = static_cast<Uint8>(std::clamp(layer.bloomIntensity, 0.f, 1.f) * 110);
    for (SDL_Texture* t : {half_, small_}) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
      SDL_SetTextureColorMod(t, amount, amount, amount);
      SDL_RenderCopy(renderer_, t, nullptr, nullptr);
      SDL_SetTextureColorMod(t, 255, 255, 255);
    }
  }
  if (layer.vignette > 0) DrawVignette(std::min(layer.vignette, 1.f), viewport);
}

void PostProcessPainter::DrawVignette(float strength, SDL_Rect viewport) {
  constexpr int kSegments = 48;
  float cx = static_cast<float>(viewport.w) * 0.5f, cy = static_cast<float>(viewport.h) * 0.5f;
  SDL_Color clear{0, 0, 0, 0};
  SDL_Color dark{0, 0, 0, static_cast<Uint8>(strength * 255)};
  vertices_.clear();
  indices_.clear();
  for (int s = 0; s < kSegments; ++s) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
    float c = std::cos(a), n = std::sin(a);
    // The inner ellipse stays clear; the outer one passes beyond the corners.
    vertices_.push_back({{cx + c * cx * 0.75f, cy + n * cy * 0.75f}, clear, {0, 0}});
    vertices_.push_back({{cx + c * cx * 1.5f, cy + n * cy * 1.5f}, dark, {0, 0}});
  }
  for (int s = 0; s < kSegments; ++s) {
    int i = 2 * s, j = 2 * ((s + 1) % kSegments);
    indices_.insert(indices_.end(), {i, i + 1, j + 1, i, j + 1, j});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace ember
