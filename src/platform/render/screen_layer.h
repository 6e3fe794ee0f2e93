#pragma once
// Screen layers: what modules above the renderer draw over the finished frame (the UI's
// canvases), after every camera and the screen-space text, before the debug overlay. A module
// registers a factory once (a static initialiser); every RenderSystem makes its own layers from
// the factories, so each drawing surface keeps its own caches. A layer may also claim renderers
// (a UI text): those are left out of the cameras' passes and the screen-text pass.
#include <functional>
#include <memory>
#include <vector>

struct SDL_Renderer;

namespace ember {

class FontCache;
class Renderer;
class TextureCache;

// What a layer draws with.
struct ScreenLayerContext {
  SDL_Renderer* renderer = nullptr;
  TextureCache* textures = nullptr;
  FontCache* fonts = nullptr;
};

class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  // Draws over the whole surface (the viewport is the full surface).
  virtual void Draw(int surfaceWidth, int surfaceHeight) = 0;
  // Draw calls made by the last Draw.
  virtual int drawCalls() const { return 0; }
};

using ScreenLayerFactory = std::function<std::unique_ptr<ScreenLayer>(const ScreenLayerContext&)>;
// True for a renderer some layer draws itself.
using RendererClaim = bool (*)(const Renderer&);

// The layers of one RenderSystem, made from every registered factory.
class ScreenLayers {
 public:
  explicit ScreenLayers(const ScreenLayerContext& context);
  ~ScreenLayers();

  static void RegisterFactory(ScreenLayerFactory factory);
  static void RegisterClaim(RendererClaim claim);
  // Whether a layer draws this renderer (then the cameras do not).
  static bool Claimed(const Renderer& renderer);

  void Draw(int surfaceWidth, int surfaceHeight);
  int drawCalls() const;

 private:
  std::vector<std::unique_ptr<ScreenLayer>> layers_;
};

}  // namespace ember
