#pragma once
// Pictures for sprites, loaded once: PNG files as they are, SVG files rasterised at about the
// size they are drawn at (sizes are rounded to steps of a quarter octave so that a sprite that
// grows slowly is not rasterised every frame). An SVG asked for at one size frame after frame
// (scenery under a camera that does not zoom) is rasterised at exactly that size instead, so
// that it is drawn pixel for pixel, which needs no filtering.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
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
  bool exact = false;                       // rasterised at the exact size it is steadily drawn at
  int scaleMode = 0;  // the texture's own filtering (an SDL_ScaleMode), for scaled draws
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
  // How many frames in a row an SVG is asked for at one size before it gets a picture of
  // exactly that size.
  static constexpr int kSteadyFrames = 30;
  // Drops every texture (the renderer is going away or was reset).
  void Clear();
  // Called once a frame: SVG rasterisations not drawn for a while are dropped (a sprite that
  // was drawn at many sizes keeps only the sizes it still uses).
  void EndFrame();
  static constexpr int kUnusedFramesKept = 300;
  std::size_t size() const { return pictures_.size() + exact_.size(); }

  // The step a requested SVG scale is rounded up to.
  static float BucketScale(float scale);

 private:
  // `exactWidth` x `exactHeight`: an SVG rasterised at that size (0: at `bucket`).
  const Picture* Load(const std::string& path, bool svg, float bucket, int exactWidth = 0,
                      int exactHeight = 0);
  const Picture* Exact(const std::string& path, float scale);

  SDL_Renderer* renderer_;
  struct Entry {
    Picture picture;
    long long lastUsed = 0;
    bool svg = false;
  };
  std::map<std::pair<std::string, float>, Entry> pictures_;
  std::map<std::tuple<std::string, int, int>, Entry> exact_;
  // The size each SVG was last asked for within each step, since when; the file's own size.
  struct Steady {
    float scale = 0;
    int frames = 0;
    long long frame = -1;
  };
  std::map<std::pair<std::string, float>, Steady> steady_;
  std::map<std::string, std::pair<float, float>> native_;
  long long frame_ = 0;
  std::map<std::string, bool> failed_;
};

}  // namespace ember
