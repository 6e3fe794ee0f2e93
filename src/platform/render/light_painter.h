#pragma once
// The light map: a picture of how lit each place is, starting at the ambient colour, with every
// light adding a soft disc of its colour that fades to nothing at its range. Shadow casters
// (the invisible extruded meshes) block lights that cast shadows: their shadow runs away from
// the light to the edge of its range. The map is then multiplied over the drawn scene. It is
// smaller than the picture (the quality level says how much) and stretched over it: light has
// no sharp edges to lose.
#include <span>
#include <vector>

#include <SDL.h>

#include "platform/render/quality_settings.h"
#include "platform/render/view_mapping.h"

namespace ember {

class FillMeter;
class Light;

// A shadow caster in world space: the points of its outline and its triangles.
struct ShadowCaster {
  std::vector<Vector2> points;
  std::vector<int> triangles;
  Vector2 min{}, max{};
};

class LightPainter {
 public:
  LightPainter(SDL_Renderer* renderer, FillMeter& fill);
  ~LightPainter();
  LightPainter(const LightPainter&) = delete;
  LightPainter& operator=(const LightPainter&) = delete;

  // Draws the light map for a picture of `viewport`'s size, leaving the present target as it
  // was. `maxLights` caps how many lights are drawn (the nearest to the view's centre), 0 for
  // all. `sceneDivisor`: the picture is that much smaller than the screen already. A
  // `vignette` above 0 darkens the map's corners (see vignette.h). False when no map could be
  // made.
  bool Build(const ViewMapping& mapping, const std::vector<Light*>& lights,
             std::span<const ShadowCaster> casters, const QualityLevel& quality, int maxLights,
             SDL_Rect viewport, int sceneDivisor = 1, float vignette = 0);
  // Multiplies the map built last over the present target's viewport.
  void Multiply();
  // Build, then Multiply over `viewport`.
  bool Apply(const ViewMapping& mapping, const std::vector<Light*>& lights,
             std::span<const ShadowCaster> casters, const QualityLevel& quality, int maxLights,
             SDL_Rect viewport, int sceneDivisor = 1, float vignette = 0);
  // Adds a warm glow of every light directly over the scene (pictures allowed to run brighter
  // than white), darkened towards the corners by `vignette` like the light map, `gain` times
  // as bright.
  void DrawGlow(const ViewMapping& mapping, const std::vector<Light*>& lights, SDL_Rect viewport,
                float vignette = 0, float gain = 1);

  int shadowsDrawn() const { return shadowsDrawn_; }

 private:
  void DrawDisc(const ViewMapping& m, Vector2 center, float range, Color color, float vignette = 0);
  // `shade` is the colour the shadow leaves behind (black on a map of this light alone).
  void DrawShadow(const ViewMapping& m, const ShadowCaster& caster, Vector2 light, float reach,
                  Uint8 alpha, SDL_Color shade);
  // `base` is what the map held under the caster before this light.
  void RelightCaster(const ViewMapping& m, const ShadowCaster& caster, const Light& light,
                     Color base);
  void DrawShadowedLight(const ViewMapping& m, const Light& light,
                         std::span<const ShadowCaster> casters, bool soft, Color base);
  void Geometry(SDL_Texture* texture, const int* indices, int count);
  SDL_Texture* Target(SDL_Texture*& texture, int w, int h);

  SDL_Renderer* renderer_;
  FillMeter& fill_;
  SDL_Texture* lightMap_ = nullptr;
  SDL_Texture* scratch_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vector2> hullInput_;
  std::vector<Vector2> hull_;
  std::vector<const Light*> chosen_;
  int shadowsDrawn_ = 0;
};

// The convex hull of `points`, counter-clockwise, into `hull` (Andrew's monotone chain).
void ConvexHull(std::vector<Vector2>& points, std::vector<Vector2>& hull);

}  // namespace ember
