#pragma once
// Draws single renderers (sprites, meshes, particles, text) into the present render target
// through one camera's view mapping. Sprites that follow each other in the draw order with the
// same picture and blend mode are gathered and sent as one batch of triangles; any other draw,
// and the end of a pass (Flush), sends the open batch first, so the order on screen is the draw
// order. A lone upright sprite is copied as a rectangle instead. The vertex buffers are reused,
// so steady frames do not allocate.
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/fill_meter.h"
#include "platform/render/font_cache.h"
#include "platform/render/occlusion_grid.h"
#include "platform/render/rect.h"
#include "platform/render/sprite_batching.h"
#include "platform/render/texture_cache.h"
#include "platform/render/view_mapping.h"

namespace ember {

class Renderer;
class SpriteRenderer;
class MeshRenderer;
class ParticleSystemRenderer;
class Text;
struct DrawKey;

SDL_Color ToSdlColor(Color c);
SDL_BlendMode ToSdlBlend(int blendMode);

class ScenePainter {
 public:
  ScenePainter(SDL_Renderer* renderer, TextureCache& textures, FontCache& fonts, FillMeter& fill);

  void SetMapping(const ViewMapping& mapping) { mapping_ = mapping; }
  // Screen-space text is laid out on the reference screen and scaled by this.
  void SetCanvasScale(float scale) { canvasScale_ = scale; }
  const ViewMapping& mapping() const { return mapping_; }
  // On by default; TurnedOnly on the software renderer, which copies rectangles several times
  // faster than it fills triangles.
  void SetBatching(SpriteBatching batching) {
    Flush();
    batching_ = batching;
  }
  SpriteBatching batching() const { return batching_; }

  // Fills the present viewport with the camera's background colour.
  void DrawBackground(SDL_Color color);
  // A camera's whole scene in the given (sorted) order over its background colour. Whatever
  // ends up under opaque sprites drawn later is not drawn (see OcclusionGrid).
  void DrawScene(const std::vector<DrawKey>& keys, SDL_Color background);
  // The scene drawn last once more, `scale` times its size (the mapping set to match), with the
  // same pictures and the same parts left out: for a small copy that is only blurred.
  void RedrawScene(const std::vector<DrawKey>& keys, SDL_Color background, float scale);
  // Draws any kind of renderer; renderers that only cast shadows draw nothing here.
  void Draw(Renderer& renderer);
  // Queues the sprite in the open batch (it is on screen after the next Flush at the latest).
  void DrawSprite(SpriteRenderer& renderer);
  void DrawMesh(MeshRenderer& renderer);
  void DrawParticles(ParticleSystemRenderer& renderer);
  void DrawText(Text& text);
  // Sends the queued sprites. Call at the end of every pass, before the target changes.
  void Flush();

  // SDL draws sent: one per batch, mesh, particle system and line of text.
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  // A sprite placed on screen, ready to draw.
  struct PreparedSprite {
    SDL_Vertex quad[4];
    const Picture* picture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Rect rect{};
    bool flipX = false, flipY = false;
    bool upright = false;
    bool pixelAligned = false;  // on whole pixels, pixel for pixel: drawn unfiltered
    const std::string* path = nullptr;
  };
  // False when there is nothing to draw. `open`, `openBlend` and `openPath`: the picture of
  // the batch the sprite would join (see SpritePicture).
  bool PrepareSprite(SpriteRenderer& r, PreparedSprite& out, const Picture* open,
                     SDL_BlendMode openBlend, const std::string* openPath);
  void DrawPrepared(const PreparedSprite& sprite);
  void DrawPlanned(const std::vector<DrawKey>& keys, SDL_Color background, float scale);
  static SDL_Rect SourceRect(const Picture& picture, const Rect& rect);
  // Whether `count` upright quads each show the picture's part `rect` pixel for pixel, so that
  // it needs no filtering.
  static bool PixelForPixel(const Picture& picture, const Rect& rect, const SDL_Vertex* quads,
                            int count);
  bool OutsideView(const SDL_Vertex* v, int count) const;
  const Picture* SpritePicture(const std::string& path, float drawScale, SDL_BlendMode blend,
                               const Picture* open, SDL_BlendMode openBlend,
                               const std::string* openPath);
  static bool Upright(const SDL_Vertex* quad, bool& upright);
  // Opaque pictures drawn with alpha blending and no translucent tint need no blending at all.
  static SDL_BlendMode BlendFor(const Picture& picture, SDL_BlendMode blend, Uint8 alpha);
  void Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                const int* indices, int indexCount);
  void CopyRectangle(const Picture& picture, const Rect& rect, const SDL_Vertex* quad, bool flipX,
                     bool flipY);

  SDL_Renderer* renderer_;
  TextureCache& textures_;
  FontCache& fonts_;
  FillMeter& fill_;
  ViewMapping mapping_;
  float canvasScale_ = 1;
  int drawCalls_ = 0;
  SpriteBatching batching_ = SpriteBatching::On;
  bool software_ = false;
  // The open sprite batch: its picture and blend, and what the rectangle copy of a lone sprite
  // needs (the quads in batchVertices_ already carry the flips in their texture coordinates).
  struct Batch {
    const Picture* picture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int sprites = 0;
    Rect rect{};
    bool flipX = false, flipY = false;
    bool upright = false;
    bool pixelAligned = false;
    std::string path;  // the picture's file
  } batch_;
  // DrawScene's plan: each renderer's placed sprite and what of it is still open.
  struct Plan {
    bool sprite = false, drawn = false;
    PreparedSprite draw;
    OcclusionGrid::Visibility visibility = OcclusionGrid::Visibility::Whole;
    std::vector<SDL_Rect> open;
  };
  std::vector<Plan> plans_;
  OcclusionGrid grid_;
  std::vector<SDL_Rect> backgroundOpen_;
  std::vector<const Picture*> filtered_;  // pictures drawn filtered somewhere this frame
  OcclusionGrid::Visibility backgroundVisibility_ = OcclusionGrid::Visibility::Whole;
  std::vector<SDL_Vertex> batchVertices_;
  std::vector<int> batchIndices_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<std::string> lines_;
};

}  // namespace ember
