#pragma once
// Pictures for sprites, loaded once: PNG files as they are, SVG files rasterised at about the
// size they are drawn at (sizes are rounded to steps of a quarter octave so that a sprite that
// grows slowly is not rasterised every frame).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace ember {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;                // the texture's pixels
  float nativeWidth = 0, nativeHeight = 0;  // the file's own size in pixels
  float scale = 1;                          // of the native size it was rasterised at (PNG: 1)
  bool opaque = false;                      // every pixel fully opaque: drawn without blending
  // Which squares of kCell x kCell texture pixels are fully opaque (row by row), for hiding
  // what lies behind them.
  static constexpr int kCell = 8;
  int cellsX = 0, cellsY = 0;
  std::vector<std::uint8_t> opaqueCells;
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture `path` (inside the asset root) for drawing at `scale` times its native size; null
  // when it cannot be loaded (reported once per path).
  const Picture* Get(const std::string& path, float scale);
  // Drops every texture (the renderer is going away or was reset).
  void Clear();
  // Called once a frame: SVG rasterisations not drawn for a while are dropped (a sprite that
  // was drawn at many sizes keeps only the sizes it still uses).
  void EndFrame();
  static constexpr int kUnusedFramesKept = 300;
  std::size_t size() const { return pictures_.size(); }

  // The step a requested SVG scale is rounded up to.
  static float BucketScale(float scale);

 private:
  const Picture* Load(const std::string& path, bool svg, float bucket);

  SDL_Renderer* renderer_;
  struct Entry {
    Picture picture;
    long long lastUsed = 0;
    bool svg = false;
  };
  std::map<std::pair<std::string, float>, Entry> pictures_;
  long long frame_ = 0;
  std::map<std::string, bool> failed_;
};

}  // namespace ember
