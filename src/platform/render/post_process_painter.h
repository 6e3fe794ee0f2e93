#pragma once
// The post-processing pass of a camera: the scene was drawn into its own picture; this copies
// it to the screen, adds a bloom (the picture blurred by shrinking it twice and stretched back,
// added on top) and darkens the corners.
#include <vector>

#include <SDL.h>

namespace ember {

class PostProcessLayer;

class PostProcessPainter {
 public:
  explicit PostProcessPainter(SDL_Renderer* renderer);
  ~PostProcessPainter();
  PostProcessPainter(const PostProcessPainter&) = delete;
  PostProcessPainter& operator=(const PostProcessPainter&) = delete;

  // The picture the scene is drawn into, sized like the viewport (null if targets fail).
  SDL_Texture* SceneTarget(int w, int h);
  // Draws the scene picture into `viewport` of the present target with the layer's effects.
  void Composite(const PostProcessLayer& layer, SDL_Rect viewport);

 private:
  SDL_Texture* Target(SDL_Texture*& texture, int w, int h);
  void DrawVignette(float strength, SDL_Rect viewport);

  SDL_Renderer* renderer_;
  SDL_Texture* scene_ = nullptr;
  SDL_Texture* half_ = nullptr;
  SDL_Texture* small_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace ember
