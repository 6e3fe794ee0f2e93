#pragma once
// Where a UI text's glyphs land on the surface: its lines broken and placed in its laid-out
// rectangle as the UI painter places them (the alignment, the line skip, the rows of each line
// that hold ink), so that two texts whose rectangles only share empty corners do not count as
// touching, and a line that runs past its rectangle does.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/text_layout.h"
#include "platform/controls/ui_layout.h"
#include "platform/render/font_cache.h"
#include "platform/render/text.h"

namespace ember::testing_app {

struct TextInk {
  Rect rect;  // pixels, y down, around every line's ink
  std::vector<std::string> lines;
};

inline int LineWidth(TTF_Font* font, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

// None when the text draws nothing: switched off, empty, transparent, too small to draw or
// without a font.
inline std::optional<TextInk> InkOf(const UiNode& node, FontCache& fonts) {
  const Text* text = node.text;
  if (!text || !text->enabled() || text->text.empty() || text->fontSize <= 0) return std::nullopt;
  if (node.alpha <= 0 || text->color.a <= 0) return std::nullopt;
  const float exact = static_cast<float>(text->fontSize) * node.pixelsPerUnit;
  if (exact < 3) return std::nullopt;
  // A text its transform scales is drawn from a picture at a nearby size, stretched.
  const float rest = static_cast<float>(text->fontSize) * node.canvasScale;
  const bool atRest = std::fabs(exact - rest) < 0.5f;
  const float raster = atRest ? exact : std::exp2(std::round(std::log2(exact) * 8) / 8);
  const int rasterSize = std::max(1, static_cast<int>(std::lround(raster)));
  const float stretch = atRest ? 1 : exact / static_cast<float>(rasterSize);
  TTF_Font* font = fonts.Font(text->font, text->fontStyle == FontStyle::Bold, rasterSize);
  if (!font) return std::nullopt;

  const Rect& r = node.rect;
  TextInk ink;
  TextLayoutCache::Break(text->text, font, text->wrap,
                         static_cast<int>(std::floor(r.width / stretch)), ink.lines);
  const float skip = static_cast<float>(TTF_FontLineSkip(font)) * text->lineSpacing * stretch;
  const float block = skip * static_cast<float>(ink.lines.size() - 1) +
                      static_cast<float>(TTF_FontHeight(font)) * stretch;
  const int column = static_cast<int>(text->alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(text->alignment) / 3;     // upper, middle, lower
  const float top = r.y + (r.height - block) * 0.5f * static_cast<float>(row);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (std::size_t i = 0; i < ink.lines.size(); ++i) {
    const InkRows rows = TextLayoutCache::InkOf(ink.lines[i], font);
    const float w = static_cast<float>(LineWidth(font, ink.lines[i])) * stretch;
    if (rows.bottom <= rows.top || w <= 0) continue;
    const float left = r.x + (r.width - w) * 0.5f * static_cast<float>(column);
    const float lineTop = top + skip * static_cast<float>(i);
    x0 = std::min(x0, left);
    x1 = std::max(x1, left + w);
    y0 = std::min(y0, lineTop + static_cast<float>(rows.top) * stretch);
    y1 = std::max(y1, lineTop + static_cast<float>(rows.bottom) * stretch);
  }
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  ink.rect = {x0, y0, x1 - x0, y1 - y0};
  return ink;
}

}  // namespace ember::testing_app
