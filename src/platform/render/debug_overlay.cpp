/*
 * Draws the debug overlay through SDL in two stages. Colliders and the painters' output first
 * become world-space lines in the shared DebugDraw list, which is then mapped to pixels, drawn and
 * emptied. Two lines of figures follow, placed against the whole output rather than the camera's
 * viewport. Nothing is gathered or drawn while DebugDraw is hidden.
 */
#include "platform/render/debug_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/render/debug_draw.h"
#include "platform/render/font_cache.h"
#include "platform/render/render_system.h"
#include "platform/render/scene_painter.h"
#include "platform/time/time.h"

namespace ember {

DebugOverlay::DebugOverlay(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {}

void DebugOverlay::Draw(const ViewMapping* mapping, SDL_Rect viewport, const RenderStats& stats) {
  if (!DebugDraw::visible()) return;
  DebugDraw::RunPainters();
  AddColliders();
  if (mapping) DrawLines(*mapping, viewport);
  // Also runs when there is no mapping and nothing was drawn; otherwise each frame's collider
  // outlines would pile up on the last frame's.
  DebugDraw::ClearLines();
  // DrawLines leaves the camera's viewport set, while the text is placed by the full output size.
  SDL_RenderSetViewport(renderer_, nullptr);
  DrawFrameTime(stats);
}

void DebugOverlay::AddColliders() {
  if (!Engine::Exists()) return;
  for (Collider2D* c : Engine::Current().FindObjectsOfType<Collider2D>()) {
    if (!c->enabled()) continue;
    Color color = c->isTrigger() ? kTriggerColor : kColliderColor;
    Transform& t = c->transform();
    Vector3 scale = t.lossyScale();
    if (auto* box = dynamic_cast<BoxCollider2D*>(c)) {
      // A mirrored object has a negative scale, so the absolute value keeps the size positive.
      Vector2 size{box->size().x * std::fabs(scale.x), box->size().y * std::fabs(scale.y)};
      DebugDraw::Box(t.TransformPoint(box->offset()), size, t.rotation(), color);
    } else if (auto* circle = dynamic_cast<CircleCollider2D*>(c)) {
      // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale
      // (2, -3) is drawn with radius 1.5.
      float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
      DebugDraw::Circle(t.TransformPoint(circle->offset()), circle->radius() * s, color);
    } else {
      const std::vector<Vector2>* points = nullptr;
      bool closed = true;
      if (auto* poly = dynamic_cast<PolygonCollider2D*>(c)) points = &poly->points();
      if (auto* edge = dynamic_cast<EdgeCollider2D*>(c)) {
        points = &edge->points();
        closed = false;
      }
      // Other collider kinds have no outline here and are skipped.
      if (!points) continue;
      polygon_.clear();
      // The offset is added in local space, before the transform, so it turns and scales with the
      // object.
      for (Vector2 p : *points) polygon_.push_back(t.TransformPoint(p + c->offset()));
      DebugDraw::Polygon(polygon_, closed, color);
    }
  }
}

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

std::string DebugOverlay::FrameTimeText(const RenderStats& stats, float frameSeconds) {
  double frameMs = static_cast<double>(frameSeconds) * 1000;
  char text[128];
  // A zero frame time prints 0 fps instead of dividing by zero; 0.02 s gives 20.0 ms (50 fps).
  std::snprintf(text, sizeof text,
                "%.1f ms (%.0f fps)  draw %.1f ms  %d drawn, %d lights, %d shadows", frameMs,
                frameMs > 0 ? 1000.0 / frameMs : 0.0, stats.drawSeconds * 1000, stats.renderers,
                stats.lights, stats.shadows);
  return text;
}

std::string DebugOverlay::FillText(const RenderStats& stats) {
  char text[128];
  std::snprintf(text, sizeof text, "fill %.2f screens: world %.2f, light %.2f, post %.2f",
                stats.screenPasses, stats.worldPasses, stats.lightPasses, stats.postPasses);
  return text;
}

// The lines stand at the bottom left, where the HUD keeps nothing: its top row holds the
// distance and the room.
void DebugOverlay::DrawFrameTime(const RenderStats& stats) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The size follows the output height but stays at least 12: 1080 gives 22, 480 gives 12. If the
  // height is unknown, h stays 0 and 14 is used.
  TTF_Font* font = fonts_.Font("DejaVu Sans Mono", false, h > 0 ? std::max(12, h / 48) : 14);
  int top = DrawLine(font, FillText(stats), h - 4, true);
  DrawLine(font, FrameTimeText(stats, Time::unscaledDeltaTime()), top, true);
}

int DebugOverlay::DrawLine(TTF_Font* font, const std::string& text, int edge, bool upwards) {
  // Without a picture the edge comes back unchanged, so the next line takes this one's place.
  const TextLinePicture* line = fonts_.Line(font, text);
  if (!line) return edge;
  // Going up from edge 716, a picture 20 high gets a band from 692 to 716, and 692 is returned as
  // the next line's edge.
  int top = upwards ? edge - line->height - 4 : edge;
  SDL_Rect back{4, top, line->width + 8, line->height + 4};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
  SDL_RenderFillRect(renderer_, &back);
  SDL_Rect dst{8, top + 2, line->width, line->height};
  SDL_SetTextureColorMod(line->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(line->texture, 255);
  SDL_RenderCopy(renderer_, line->texture, nullptr, &dst);
  return upwards ? back.y : back.y + back.h;
}

}  // namespace ember
