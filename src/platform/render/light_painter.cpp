/*
 * Paints how lit the view is into a small texture, then multiplies that over the drawn scene.
 * Build clears the map to the ambient colour, adds the chosen lights and restores the render
 * target; Multiply stretches the last map over the current viewport, and Apply does both. Shapes
 * pass through the shared vertices_ and indices_ buffers, which hold one shape at a time, and
 * Geometry draws them and reports them to the fill meter. The helpers draw with whatever blend
 * mode the renderer has, so their callers set it first. DrawGlow skips the map and adds discs
 * straight onto the scene.
 */
#include "platform/render/light_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/objects/transform.h"
#include "platform/render/fill_meter.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_painter.h"
#include "platform/render/vignette.h"

namespace ember {
namespace {

constexpr int kDiscSegments = 40;
// Brightness at 0, 1/4, 1/2 and 3/4 of the range: (1 - d)^2, so the edge fades out softly.
constexpr float kRing[4] = {1.f, 0.5625f, 0.25f, 0.0625f};

// Positive when o, a, b turn counter-clockwise with y up, zero when they lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Alpha stays 1 because additive blending multiplies by it; scaling it too would dim the light
// twice.
Color Scaled(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, 1};
}

Color Plus(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, 1};
}

}  // namespace

// Sorts the caller's points in place, so pass a scratch list. Fewer than three points are copied
// as they are, and points all on one line give a hull of two.
void ConvexHull(std::vector<Vector2>& points, std::vector<Vector2>& hull) {
  hull.clear();
  if (points.size() < 3) {
    hull = points;
    return;
  }
  std::sort(points.begin(), points.end(),
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Room for both chains before the popped points are trimmed off.
  hull.resize(points.size() * 2);
  std::size_t k = 0;
  // The lower chain, left to right: a point that makes no left turn is dropped, which also removes
  // duplicates and points along an edge.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain, right to left. `lower` stops it from popping points of the finished lower
  // chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The walk ends on the point it began with, so that repeat is cut: a unit square reaches k = 5
  // and keeps 4 corners.
  hull.resize(k > 1 ? k - 1 : k);
}

LightPainter::LightPainter(SDL_Renderer* renderer, FillMeter& fill)
    : renderer_(renderer), fill_(fill) {}

// The painter owns both textures. It must go before the renderer, since SDL frees a renderer's
// textures along with it.
LightPainter::~LightPainter() {
  if (lightMap_) SDL_DestroyTexture(lightMap_);
  if (scratch_) SDL_DestroyTexture(scratch_);
}

SDL_Texture* LightPainter::Target(SDL_Texture*& texture, int w, int h) {
  return EnsureRenderTarget(renderer_, texture, w, h);
}

// The indices refer to vertices_, so that must hold the shape already. With a null texture SDL
// uses the renderer's draw blend mode.
void LightPainter::Geometry(SDL_Texture* texture, const int* indices, int count) {
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices, count);
  fill_.AddTriangles(renderer_, vertices_.data(), indices, count);
}

// Builds a fan around the centre and three bands outside it, letting SDL blend the colours between
// rings: 1 + 4 * 40 = 161 vertices.
void LightPainter::DrawDisc(const ViewMapping& m, Vector2 center, float range, Color color,
                            float vignette) {
  vertices_.clear();
  indices_.clear();
  Vector2 c = m.ToPixel(center);
  float r = m.ToPixels(range);
  vertices_.push_back({{c.x, c.y}, ToSdlColor(Scaled(color, kRing[0])), {0, 0}});
  for (int ring = 1; ring <= 4; ++ring) {
    // The outermost ring is black, which adds nothing, so the disc has no visible rim.
    Color rc = ring < 4 ? Scaled(color, kRing[ring]) : Color{0, 0, 0, 1};
    float rr = r * static_cast<float>(ring) / 4.f;
    for (int s = 0; s < kDiscSegments; ++s) {
      float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / kDiscSegments;
      vertices_.push_back(
          {{c.x + std::cos(a) * rr, c.y + std::sin(a) * rr}, ToSdlColor(rc), {0, 0}});
    }
  }
  for (int s = 0; s < kDiscSegments; ++s) {
    // Wraps the last segment back to the first vertex of the ring, closing the circle.
    int n = (s + 1) % kDiscSegments;
    indices_.insert(indices_.end(), {0, 1 + s, 1 + n});
    for (int ring = 1; ring < 4; ++ring) {
      // First vertices of the inner and outer ring of this band: for ring 1 they are 1 and 41. Two
      // triangles fill each step between them.
      int a = 1 + (ring - 1) * kDiscSegments, b = 1 + ring * kDiscSegments;
      indices_.insert(indices_.end(), {a + s, b + s, b + n, a + s, b + n, a + n});
    }
  }
  if (vignette > 0) {
    // The view's size in the pixels of this mapping, matching the vertex positions, so the
    // darkening works at map and screen scale alike.
    float w = m.viewport.width * m.scale, h = m.viewport.height * m.scale;
    for (SDL_Vertex& v : vertices_) {
      float keep = 1 - VignetteDarkening(v.position.x, v.position.y, w, h, vignette);
      for (Uint8* c : {&v.color.r, &v.color.g, &v.color.b})
        *c = static_cast<Uint8>(std::lround(static_cast<float>(*c) * keep));
    }
  }
  Geometry(nullptr, indices_.data(), static_cast<int>(indices_.size()));
}

// The shadow is the hull of the caster's points and the same points pushed `reach` away from the
// light.
void LightPainter::DrawShadow(const ViewMapping& m, const ShadowCaster& caster, Vector2 light,
                              float reach, Uint8 alpha, SDL_Color shade) {
  hullInput_.clear();
  for (Vector2 p : caster.points) {
    Vector2 away = (p - light).normalized();
    hullInput_.push_back(p);
    hullInput_.push_back(p + away * reach);
  }
  ConvexHull(hullInput_, hull_);
  // A caster seen as a line or a point covers no area, so there is nothing to fill or count.
  if (hull_.size() < 3) return;
  vertices_.clear();
  indices_.clear();
  shade.a = alpha;
  for (Vector2 p : hull_) {
    Vector2 px = m.ToPixel(p);
    vertices_.push_back({{px.x, px.y}, shade, {0, 0}});
  }
  // A fan from the first corner is enough because the hull is convex.
  for (int i = 1; i + 1 < static_cast<int>(hull_.size()); ++i)
    indices_.insert(indices_.end(), {0, i, i + 1});
  Geometry(nullptr, indices_.data(), static_cast<int>(indices_.size()));
  // Counts shapes, not casters: a soft shadow can add three.
  ++shadowsDrawn_;
}

// The caster's own face stays lit by the light it blocks: shadows fall behind things.
void LightPainter::RelightCaster(const ViewMapping& m, const ShadowCaster& caster,
                                 const Light& light, Color base) {
  if (caster.triangles.empty()) return;
  Vector2 l = light.transform().position();
  Color color = Scaled(light.color, std::min(light.intensity, 1.f));
  vertices_.clear();
  for (Vector2 p : caster.points) {
    float d = std::min(Vector2::Distance(p, l) / light.range, 1.f);
    Vector2 px = m.ToPixel(p);
    vertices_.push_back(
        {{px.x, px.y}, ToSdlColor(Plus(base, Scaled(color, (1 - d) * (1 - d)))), {0, 0}});
  }
  // The triangles index caster.points, and the vertices above were pushed in that same order.
  Geometry(nullptr, caster.triangles.data(), static_cast<int>(caster.triangles.size()));
}

// The light's disc with its shadows cut out, drawn over a map that held `base` before it:
// black for a map of this light alone, the ambient colour for the first light on the map.
void LightPainter::DrawShadowedLight(const ViewMapping& m, const Light& light,
                                     std::span<const ShadowCaster> casters, bool soft, Color base) {
  // Shadows paint `base` over whatever is there, which would wipe out other lights; hence the map
  // may hold nothing but `base` beforehand.
  Vector2 pos = light.transform().position();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
  DrawDisc(m, pos, light.range, Scaled(light.color, std::min(light.intensity, 1.f)));
  SDL_Color shade = ToSdlColor(base);
  // Twice the range carries the far end of a shadow beyond the disc, even for a caster close to
  // the light.
  float reach = light.range * 2;
  for (const ShadowCaster& caster : casters) {
    // Compares the caster's box with the square around the light. With the light at x = 0 and
    // range 10, a box starting at x = 12 is skipped.
    bool near = caster.max.x > pos.x - light.range && caster.min.x < pos.x + light.range &&
                caster.max.y > pos.y - light.range && caster.min.y < pos.y + light.range;
    // A light within the caster's box would be swallowed by its own shadow, so that caster blocks
    // nothing.
    bool inside = pos.x > caster.min.x && pos.x < caster.max.x && pos.y > caster.min.y &&
                  pos.y < caster.max.y;
    if (!near || inside) continue;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Alpha 255 replaces the lit colour entirely with the shade.
    DrawShadow(m, caster, pos, reach, 255, shade);
    if (soft) {
      // A penumbra: the shadow seen from two points beside the light, half dark.
      Vector2 side = Vector2{-(caster.min.y + caster.max.y) * 0.5f + pos.y,
                             (caster.min.x + caster.max.x) * 0.5f - pos.x}
                         .normalized() *
                     (light.range * 0.05f);
      // The offset is at right angles to the line from light to caster, 0.5 units for a range of
      // 10. Alpha 110 moves the map about 43% of the way to the shade.
      DrawShadow(m, caster, pos + side, reach, 110, shade);
      DrawShadow(m, caster, pos - side, reach, 110, shade);
    }
    // Relighting must overwrite the shadow just drawn over the caster, not add to it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    RelightCaster(m, caster, light, base);
  }
}

bool LightPainter::Apply(const ViewMapping& mapping, const std::vector<Light*>& lights,
                         std::span<const ShadowCaster> casters, const QualityLevel& quality,
                         int maxLights, SDL_Rect viewport, int sceneDivisor, float vignette) {
  if (!Build(mapping, lights, casters, quality, maxLights, viewport, sceneDivisor, vignette))
    return false;
  // Build has put the earlier target back by now, so this viewport applies to the scene and not to
  // the map.
  SDL_RenderSetViewport(renderer_, &viewport);
  Multiply();
  return true;
}

void LightPainter::Multiply() {
  if (!lightMap_) return;
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  int w = 0, h = 0;
  SDL_QueryTexture(lightMap_, nullptr, nullptr, &w, &h);
  SDL_SetTextureBlendMode(lightMap_, SDL_BLENDMODE_MOD);
  // Nearest sampling is kept for a map of equal or exactly half size, as 640x360 under 1280x720;
  // other sizes are smoothed.
  bool doubled = 2 * w == view.w && 2 * h == view.h;
  SetScaleMode(
      renderer_, lightMap_,
      (w == view.w && h == view.h) || doubled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, lightMap_, nullptr, nullptr);
  fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
}

bool LightPainter::Build(const ViewMapping& mapping, const std::vector<Light*>& lights,
                         std::span<const ShadowCaster> casters, const QualityLevel& quality,
                         int maxLights, SDL_Rect viewport, int sceneDivisor, float vignette) {
  shadowsDrawn_ = 0;
  // The scene's own reduction counts towards the map's: divisor 4 with a scene at 2 leaves 2, and
  // the result never drops below 1.
  int div = std::max(quality.lightMapDivisor / std::max(sceneDivisor, 1), 1);
  int w = std::max(viewport.w / div, 1), h = std::max(viewport.h / div, 1);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (!Target(lightMap_, w, h)) return false;
  ViewMapping m = mapping;
  // Same view, fewer pixels: a map 640 wide over a view 16 units wide gives 40 pixels per unit.
  m.scale = static_cast<float>(w) / mapping.viewport.width;

  // The lights nearest the middle of the view win when there are more than the path allows.
  chosen_.assign(lights.begin(), lights.end());
  if (maxLights > 0 && static_cast<int>(chosen_.size()) > maxLights) {
    auto nearer = [&](const Light* a, const Light* b) {
      return Vector2::Distance(a->transform().position(), mapping.center) <
             Vector2::Distance(b->transform().position(), mapping.center);
    };
    // A stable sort keeps equally distant lights in list order, so the choice between them does
    // not depend on the sort.
    std::stable_sort(chosen_.begin(), chosen_.end(), nearer);
    chosen_.resize(static_cast<std::size_t>(maxLights));
  }
  auto shadowed = [&](const Light* l) {
    return quality.shadows && l->shadows != LightShadows::None && !casters.empty();
  };
  // The first shadowed light is drawn straight onto the ambient colour, its shadows leaving that
  // colour behind; so it goes first (lights add up in any order). Any further one is drawn
  // alone on a scratch map and added.
  auto first = std::find_if(chosen_.begin(), chosen_.end(), shadowed);
  // Moves just that light to the front; the others keep their order.
  if (first != chosen_.end()) std::rotate(chosen_.begin(), first, first + 1);

  SDL_SetRenderTarget(renderer_, lightMap_);
  Color ambient = RenderSettings::ambientLight();
  SDL_Color a = ToSdlColor(ambient);
  SDL_SetRenderDrawColor(renderer_, a.r, a.g, a.b, 255);
  SDL_RenderClear(renderer_);
  fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
  bool onAmbient = true;
  for (const Light* light : chosen_) {
    bool soft = quality.softShadows && light->shadows == LightShadows::Soft;
    // Holds for the front light alone, while the map is still plain ambient.
    if (shadowed(light) && onAmbient) {
      DrawShadowedLight(m, *light, casters, soft, ambient);
      onAmbient = false;
      continue;
    }
    // Without a scratch map the light is still drawn, as a plain disc without shadows.
    if (!shadowed(light) || !Target(scratch_, w, h)) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
      DrawDisc(m, light->transform().position(), light->range,
               Scaled(light->color, std::min(light->intensity, 1.f)));
      continue;
    }
    SDL_SetRenderTarget(renderer_, scratch_);
    // Black adds nothing when the scratch map is added, so shadowed places keep the light already
    // there.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
    DrawShadowedLight(m, *light, casters, soft, Color{0, 0, 0, 1});
    SDL_SetRenderTarget(renderer_, lightMap_);
    SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_ADD);
    SetScaleMode(renderer_, scratch_, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, scratch_, nullptr, nullptr);
    fill_.AddRect(renderer_, static_cast<const SDL_Rect*>(nullptr));
  }
  // Comes after the lights so that it darkens them too, and reuses the shape buffers, which are
  // free by now.
  if (vignette > 0) {
    VignetteRing(static_cast<float>(w), static_cast<float>(h), vignette, vertices_, indices_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Geometry(nullptr, indices_.data(), static_cast<int>(indices_.size()));
  }

  // A null `previous` is SDL's default target, so this restores the window as well.
  SDL_SetRenderTarget(renderer_, previous);
  return true;
}

void LightPainter::DrawGlow(const ViewMapping& mapping, const std::vector<Light*>& lights,
                            SDL_Rect viewport, float vignette, float gain) {
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
  for (const Light* light : lights) {
    // The cap comes before `gain`: intensity 2 gives 0.6, intensity 5 stops at 1.
    float strength = 0.3f * light->intensity;
    DrawDisc(mapping, light->transform().position(), light->range * 0.55f,
             Scaled(light->color, std::min(strength, 1.f) * gain), vignette);
  }
}

}  // namespace ember
