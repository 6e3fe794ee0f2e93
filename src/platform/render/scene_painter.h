#pragma once
// Draws single renderers (sprites, meshes, text) into the present render target through one
// camera's view mapping. The vertex buffers are reused, so steady frames do not allocate.
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/font_cache.h"
#include "platform/render/texture_cache.h"
#include "platform/render/view_mapping.h"

namespace ember {

class Renderer;
class SpriteRenderer;
class MeshRenderer;
class Text;

SDL_Color ToSdlColor(Color c);
SDL_BlendMode ToSdlBlend(int blendMode);

class ScenePainter {
 public:
  ScenePainter(SDL_Renderer* renderer, TextureCache& textures, FontCache& fonts);

  void SetMapping(const ViewMapping& mapping) { mapping_ = mapping; }
  // Screen-space text is laid out on the reference screen and scaled by this.
  void SetCanvasScale(float scale) { canvasScale_ = scale; }
  const ViewMapping& mapping() const { return mapping_; }

  // Draws any kind of renderer; renderers that only cast shadows draw nothing here.
  void Draw(Renderer& renderer);
  void DrawSprite(SpriteRenderer& renderer);
  void DrawMesh(MeshRenderer& renderer);
  void DrawText(Text& text);

  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  bool OutsideView(const SDL_Vertex* v, int count) const;
  bool DrawAsRectangle(const Picture& picture, const Rect& rect, const SDL_Vertex* quad, bool flipX,
                       bool flipY);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  FontCache& fonts_;
  ViewMapping mapping_;
  float canvasScale_ = 1;
  int drawCalls_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<std::string> lines_;
};

}  // namespace ember
