#pragma once
// Fonts found through fontconfig by family name, opened once per pixel size, and the pictures
// of text lines drawn with them (kept while they are in use, so steady text costs nothing).
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace ember {

struct TextLinePicture {
  SDL_Texture* texture = nullptr;  // white glyphs; the colour is applied when drawn
  int width = 0, height = 0;
};

class FontCache {
 public:
  explicit FontCache(SDL_Renderer* renderer);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font file fontconfig picks for the family (empty when it finds none).
  static std::string FindFontFile(const std::string& family, bool bold);

  // Null when no font can be opened (reported once per family).
  TTF_Font* Font(const std::string& family, bool bold, int pixelSize);
  // Null for an empty line or a missing font.
  const TextLinePicture* Line(TTF_Font* font, const std::string& line);
  // Called once a frame: drops line pictures not used since the previous call.
  void EndFrame();
  // Line pictures drawn from glyphs so far (each miss of the cache is one).
  int rasterisations() const { return rasterisations_; }
  std::size_t cachedLines() const { return lines_.size(); }

 private:
  struct CachedLine {
    TextLinePicture picture;
    bool used = false;
  };
  SDL_Renderer* renderer_;
  std::map<std::tuple<std::string, bool, int>, TTF_Font*> fonts_;
  std::map<std::pair<TTF_Font*, std::string>, CachedLine> lines_;
  std::map<std::string, std::string> files_;  // family|style -> file ("" when none)
  int rasterisations_ = 0;
};

}  // namespace ember
