#pragma once
// RenderSystem: draws the scene in the frame's draw phase (the engine system for drawing).
// It draws into whatever SDL renderer it is given: a window's or an offscreen surface's.
// Cameras draw in rising depth: background, renderers back to front (see draw_order.h), the
// light map with its shadows, the bright glow, post-processing; then screen-space text, the
// screen layers (the UI's canvases, screen_layer.h) and the debug overlay. When the quality
// level draws the world smaller, a camera draws into a picture of its own that is copied to the
// screen once at the end.
// Headless runs have no RenderSystem and draw nothing.
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/render/draw_order.h"
#include "platform/render/fill_meter.h"
#include "platform/render/light_painter.h"
#include "platform/render/sprite_batching.h"
#include "platform/render/view_mapping.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace ember {

class Camera;
class DebugOverlay;
class FontCache;
class Light;
class PostProcessPainter;
class ScenePainter;
class ScreenLayers;
class TextureCache;
class Text;

struct RenderStats {
  int cameras = 0;
  int renderers = 0;
  int drawCalls = 0;
  int lights = 0;
  int shadows = 0;
  double drawSeconds = 0;  // CPU time of the last Draw
  // Pixels filled, in screens: all of the frame, and its world, light and finishing parts.
  double screenPasses = 0;
  double worldPasses = 0;
  double lightPasses = 0;
  double postPasses = 0;
};

class RenderSystem final : public EngineSystem {
 public:
  // `present` is called at the end of every Draw (a window shows the frame there).
  explicit RenderSystem(SDL_Renderer* renderer, std::function<void()> present = {});
  ~RenderSystem() override;

  void Draw() override;
  // Draws the frame without presenting it.
  void DrawFrame();

  // The forward path lights at most this many lights (the nearest to the view's centre).
  int maxForwardLights = 4;
  // Whether neighbours in the draw order that share a picture and blend go out as one draw
  // (see SpriteBatching; the default suits the renderer).
  void SetSpriteBatching(SpriteBatching batching);
  SpriteBatching spriteBatching() const;
  const RenderStats& stats() const { return stats_; }
  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() { return *textures_; }
  FontCache& fonts() { return *fonts_; }

 private:
  void DrawCamera(Camera& camera);
  void CollectShadowCasters();
  void DrawScreenText();
  void DrawOverlay(const RenderStats& shown);
  ViewMapping MappingFor(const Camera& camera, SDL_Rect& viewport) const;

  SDL_Renderer* renderer_;
  std::function<void()> present_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<ScenePainter> painter_;
  std::unique_ptr<LightPainter> lights_;
  std::unique_ptr<PostProcessPainter> post_;
  std::unique_ptr<DebugOverlay> overlay_;
  std::unique_ptr<ScreenLayers> screenLayers_;  // the UI's canvases
  std::vector<DrawKey> keys_;
  std::vector<DrawKey> screenKeys_;
  std::vector<Light*> activeLights_;
  // This frame's cameras in depth order and its renderers, from the engine's render registry.
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<ShadowCaster> casters_;
  std::size_t casterCount_ = 0;
  RenderStats stats_;
  FillMeter fill_;
  // The size of what is drawn into, read at the start of every frame.
  int surfaceWidth_ = 1;
  int surfaceHeight_ = 1;
};

}  // namespace ember
