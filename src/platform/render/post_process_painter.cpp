#include "platform/render/post_process_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/fill_meter.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/render_target.h"
#include "platform/render/vignette.h"

namespace ember {

PostProcessPainter::PostProcessPainter(SDL_Renderer* renderer, FillMeter& fill)
    : renderer_(renderer), fill_(fill) {}

PostProcessPainter::~PostProcessPainter() {
  for (SDL_Texture* t : {scene_, half_, small_, mid_})
    if (t) SDL_DestroyTexture(t);
}

SDL_Texture* PostProcessPainter::Target(SDL_Texture*& texture, int w, int h) {
  return EnsureRenderTarget(renderer_, texture, w, h);
}

SDL_Texture* PostProcessPainter::SceneTarget(int w, int h) {
  return Target(scene_, std::max(w, 1), std::max(h, 1));
}

// Copies all of `texture` over the present viewport; a copy of the same size needs no filtering.
void PostProcessPainter::Copy(SDL_Texture* texture, SDL_BlendMode blend, int w, int h, bool sharp) {
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  SetScaleMode(renderer_, texture,
               sharp || (view.w == w && view.h == h) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
  fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
}

float PostProcessPainter::BloomAmount(const PostProcessLayer& layer) {
  return std::clamp(layer.bloomIntensity, 0.f, 1.f) * 110.f / 255.f;
}

SDL_Texture* PostProcessPainter::BloomTarget(SDL_Rect viewport) {
  bloomReady_ = false;
  // The bloom's pictures are a quarter and a sixteenth of the screen's size on every level.
  int qw = std::max(viewport.w / 4, 1), qh = std::max(viewport.h / 4, 1);
  if (!Target(half_, qw, qh) || !Target(small_, std::max(qw / 4, 1), std::max(qh / 4, 1)))
    return nullptr;
  SDL_SetRenderTarget(renderer_, half_);
  return half_;
}

// Both blurs go on top together: the smaller one is added into the larger first.
void PostProcessPainter::AddSmallBlur() {
  int qw = 0, qh = 0, sw = 0, sh = 0;
  SDL_QueryTexture(half_, nullptr, nullptr, &qw, &qh);
  SDL_QueryTexture(small_, nullptr, nullptr, &sw, &sh);
  SDL_SetRenderTarget(renderer_, small_);
  Copy(half_, SDL_BLENDMODE_NONE, qw, qh);
  SDL_SetRenderTarget(renderer_, half_);
  Copy(small_, SDL_BLENDMODE_ADD, sw, sh);
  bloomReady_ = true;
}

void PostProcessPainter::FinishBloom(const PostProcessLayer& layer) {
  // The bloom is kept already weakened by its amount, so that it goes on top as it is.
  auto amount = static_cast<Uint8>(std::lround(BloomAmount(layer) * 255));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
  SDL_SetRenderDrawColor(renderer_, amount, amount, amount, 255);
  SDL_RenderFillRect(renderer_, nullptr);
  fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
  AddSmallBlur();
}

void PostProcessPainter::AddBloom() {
  if (!bloomReady_) return;
  bloomReady_ = false;
  int qw = 0, qh = 0;
  SDL_QueryTexture(half_, nullptr, nullptr, &qw, &qh);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  // Stretched four times, the bloom is smoothed on the way to half the size and then only
  // doubled: filtering every pixel of the screen costs twice as much as copying it, and the
  // blur has no edges that blocks of four pixels could show.
  if (view.w >= 4 * qw && view.h >= 4 * qh && Target(mid_, 2 * qw, 2 * qh)) {
    SDL_Texture* present = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, mid_);
    Copy(half_, SDL_BLENDMODE_NONE, qw, qh);
    SDL_SetRenderTarget(renderer_, present);
    SDL_RenderSetViewport(renderer_, &view);
    Copy(mid_, SDL_BLENDMODE_ADD, 2 * qw, 2 * qh, true);
    return;
  }
  Copy(half_, SDL_BLENDMODE_ADD, qw, qh);
}

SDL_Texture* PostProcessPainter::BeginBloom(const PostProcessLayer& layer, SDL_Rect viewport) {
  bloomReady_ = false;
  if (!scene_ || layer.bloomIntensity <= 0 || !BloomTarget(viewport)) return nullptr;
  int w = 0, h = 0;
  SDL_QueryTexture(scene_, nullptr, nullptr, &w, &h);
  // The bloom is kept already weakened by its amount, so that it goes on top as it is.
  auto amount = static_cast<Uint8>(std::lround(BloomAmount(layer) * 255));
  SDL_SetTextureColorMod(scene_, amount, amount, amount);
  Copy(scene_, SDL_BLENDMODE_NONE, w, h);
  SDL_SetTextureColorMod(scene_, 255, 255, 255);
  AddSmallBlur();
  return half_;
}

void PostProcessPainter::Composite(const PostProcessLayer* layer, SDL_Rect viewport,
                                   bool vignetteDone, bool sharp) {
  if (!scene_) return;
  int w = 0, h = 0;
  SDL_QueryTexture(scene_, nullptr, nullptr, &w, &h);
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  if (bloomReady_) {
    // Added at the scene's own size, which is smaller than the screen on the lower levels.
    SDL_SetRenderTarget(renderer_, scene_);
    AddBloom();
    SDL_SetRenderTarget(renderer_, screen);
  }
  SDL_RenderSetViewport(renderer_, &viewport);
  Copy(scene_, SDL_BLENDMODE_NONE, w, h, sharp);
  if (layer && layer->vignette > 0 && !vignetteDone)
    DrawVignette(std::min(layer->vignette, 1.f), viewport);
}

void PostProcessPainter::DrawVignette(float strength, SDL_Rect viewport) {
  VignetteRing(static_cast<float>(viewport.w), static_cast<float>(viewport.h), strength, vertices_,
               indices_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  fill_.AddTriangles(renderer_, vertices_.data(), indices_.data(),
                     static_cast<int>(indices_.size()));
}

}  // namespace ember
