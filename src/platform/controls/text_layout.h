#pragma once
// Breaking a UI text into lines: at '\n', and at spaces where a line would grow wider than the
// rectangle (a word longer than the whole width stands alone on its line). Measuring needs the
// font, so the lines of each text are kept until its string, font or width changes.
#include <string>
#include <unordered_map>
#include <vector>

// SDL_ttf's own declaration, repeated so that its header stays out of this one.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
typedef struct _TTF_Font TTF_Font;

namespace ember {

class Text;

// The rows of a line's picture that hold ink (from the glyphs' metrics, a pixel of margin):
// the rows above and below are transparent and need not be drawn.
struct InkRows {
  int top = 0, bottom = 0;  // bottom is one past the last row
};

struct TextLines {
  std::vector<std::string> lines;
  std::vector<InkRows> ink;  // one per line
};

class TextLayoutCache {
 public:
  // The lines of `text` in `font`, wrapped at `width` pixels when `wrap` is on.
  const TextLines& Lines(const Text& owner, const std::string& text, TTF_Font* font, bool wrap,
                         int width);
  // Called once a frame: forgets the texts not laid out since the previous call.
  void EndFrame();
  // How many times lines were worked out (not found kept).
  int layouts() const { return layouts_; }

  static void Break(const std::string& text, TTF_Font* font, bool wrap, int width,
                    std::vector<std::string>& out);
  static InkRows InkOf(const std::string& line, TTF_Font* font);

 private:
  struct Entry {
    std::string text;
    TTF_Font* font = nullptr;
    bool wrap = false;
    int width = 0;
    TextLines result;
    bool used = false;
  };
  std::unordered_map<const Text*, Entry> entries_;
  int layouts_ = 0;
};

}  // namespace ember
