#pragma once
// The last pass of a camera that drew into its own picture: copies it to the screen (scaled up
// when the world was drawn smaller) and, with a post-processing layer, adds a bloom (the picture
// shrunk twice, the smaller added into the larger, that stretched back and added on top) and
// darkens the corners (unless the light map already did).
#include <vector>

#include <SDL.h>

namespace ember {

class FillMeter;
class PostProcessLayer;

class PostProcessPainter {
 public:
  PostProcessPainter(SDL_Renderer* renderer, FillMeter& fill);
  ~PostProcessPainter();
  PostProcessPainter(const PostProcessPainter&) = delete;
  PostProcessPainter& operator=(const PostProcessPainter&) = delete;

  // The picture the scene is drawn into, of this size (null if targets fail).
  SDL_Texture* SceneTarget(int w, int h);
  // Draws the scene picture into `viewport` of the present target, with the layer's effects
  // when there is a layer. `vignetteDone`: the corners were darkened already.
  void Composite(const PostProcessLayer* layer, SDL_Rect viewport, bool vignetteDone);

 private:
  SDL_Texture* Target(SDL_Texture*& texture, int w, int h);
  void DrawVignette(float strength, SDL_Rect viewport);
  void Copy(SDL_Texture* texture, SDL_BlendMode blend, int w, int h);

  SDL_Renderer* renderer_;
  FillMeter& fill_;
  SDL_Texture* scene_ = nullptr;
  SDL_Texture* half_ = nullptr;
  SDL_Texture* small_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace ember
