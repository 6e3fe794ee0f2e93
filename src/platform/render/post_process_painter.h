#pragma once
// The last pass of a camera that drew into its own picture: with a post-processing layer it adds
// a bloom (the picture shrunk twice, the smaller added into the larger, that stretched back and
// added on top), then copies the picture to the screen (scaled up when the world was drawn
// smaller) and darkens the corners (unless the light map already did).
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
  // Makes the bloom of the scene picture and leaves it as the present target, so that glows can
  // be added to it (already weakened by BloomAmount, like the picture in it). Null, with the
  // target unchanged, when the layer has no bloom or targets fail.
  SDL_Texture* BeginBloom(const PostProcessLayer& layer, SDL_Rect viewport);
  // How strongly the bloom is added to the picture.
  static float BloomAmount(const PostProcessLayer& layer);
  // The world drawn at full size straight onto the screen has no picture to shrink: it is drawn
  // a second time, small, into the bloom's picture instead. BloomTarget makes that the present
  // target (null if targets fail); FinishBloom weakens what was drawn into it and adds the
  // smaller blur, leaving it the present target for glows; AddBloom puts it over the present
  // target's viewport.
  SDL_Texture* BloomTarget(SDL_Rect viewport);
  void FinishBloom(const PostProcessLayer& layer);
  void AddBloom();
  void DrawVignette(float strength, SDL_Rect viewport);
  // Adds the bloom begun, if any, and draws the scene picture into `viewport` of `screen`, the
  // present target; with the layer's vignette unless `vignetteDone`. `sharp`: a smaller picture
  // is scaled up without filtering (each of its pixels a block on the screen), which costs
  // half as much on a software rasteriser.
  void Composite(const PostProcessLayer* layer, SDL_Rect viewport, bool vignetteDone,
                 bool sharp = false);

 private:
  SDL_Texture* Target(SDL_Texture*& texture, int w, int h);
  void AddSmallBlur();
  void Copy(SDL_Texture* texture, SDL_BlendMode blend, int w, int h, bool sharp = false);

  SDL_Renderer* renderer_;
  FillMeter& fill_;
  SDL_Texture* scene_ = nullptr;
  SDL_Texture* half_ = nullptr;
  SDL_Texture* small_ = nullptr;
  SDL_Texture* mid_ = nullptr;  // the bloom at twice its size, on its way to the screen
  bool bloomReady_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace ember
