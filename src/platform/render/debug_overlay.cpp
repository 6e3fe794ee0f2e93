#include "platform/render/debug_overlay.h"

#include <cstdio>

#include "platform/render/debug_draw.h"
#include "platform/render/font_cache.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_painter.h"
#include "platform/time.h"

namespace ember {

DebugOverlay::DebugOverlay(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {}

void DebugOverlay::Draw(const ViewMapping* mapping, SDL_Rect viewport, const RenderStats& stats) {
  if (!DebugDraw::visible()) return;
  DebugDraw::RunPainters();
  AddColliders();
  if (mapping) DrawLines(*mapping, viewport);
  DebugDraw::ClearLines();
  SDL_RenderSetViewport(renderer_, nullptr);
  DrawFrameTime(stats);
}

void DebugOverlay::AddColliders() {}

void DebugOverlay::DrawLines(const ViewMapping& mapping, SDL_Rect viewport) {
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DebugLine& line : DebugDraw::lines()) {
    SDL_Color c = ToSdlColor(line.color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    Vector2 a = mapping.ToPixel(line.from), b = mapping.ToPixel(line.to);
    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
  }
}

void DebugOverlay::DrawFrameTime(const RenderStats& stats) {
  float frameMs = Time::unscaledDeltaTime() * 1000.f;
  char text[128];
  std::snprintf(
      text, sizeof text, "%.1f ms (%.0f fps)  draw %.1f ms  %d drawn, %d lights, %d shadows",
      static_cast<double>(frameMs), frameMs > 0 ? 1000.0 / static_cast<double>(frameMs) : 0.0,
      stats.drawSeconds * 1000, stats.renderers, stats.lights, stats.shadows);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  TTF_Font* font = fonts_.Font("DejaVu Sans Mono", false, h > 0 ? std::max(12, h / 48) : 14);
  const TextLinePicture* line = fonts_.Line(font, text);
  if (!line) return;
  SDL_Rect back{4, 4, line->width + 8, line->height + 4};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
  SDL_RenderFillRect(renderer_, &back);
  SDL_Rect dst{8, 6, line->width, line->height};
  SDL_SetTextureColorMod(line->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(line->texture, 255);
  SDL_RenderCopy(renderer_, line->texture, nullptr, &dst);
}

}  // namespace ember
