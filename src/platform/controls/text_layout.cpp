/*
 * Splits text into lines, measures which pixel rows of each line hold ink, and caches both per
 * Text object. Lines compares the request with the stored one and runs Break and InkOf again on a
 * difference. EndFrame drops entries not asked for since its previous call, so a returned
 * reference must not be kept past that point.
 */
#include "platform/controls/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace ember {

namespace {

int WidthOf(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

void BreakParagraph(const std::string& paragraph, TTF_Font* font, int width,
                    std::vector<std::string>& out) {
  std::string line;
  std::size_t start = 0;
  // The <= lets an empty paragraph still produce its one empty line; the last word sets start to
  // size + 1, which ends the loop.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    std::string candidate = line;
    if (!candidate.empty()) candidate += ' ';
    candidate += word;
    // With a width of 100, if "one two" measures 90 and "one two six" 130, "one two" is pushed and
    // "six" starts the next line. An empty line accepts any word, so an overlong word cannot loop
    // or push a blank line.
    if (!line.empty() && WidthOf(font, candidate) > width) {
      out.push_back(line);
      line = word;
    } else {
      line = std::move(candidate);
    }
    start = end + 1;
  }
  out.push_back(line);
}

// The next code point of UTF-8 text (a broken byte stands for itself).
Uint32 NextCodePoint(const std::string& s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the string is read as a single byte, so no index passes the
  // end.
  if (i + static_cast<std::size_t>(extra) >= s.size()) extra = 0;
  Uint32 cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  // Each following byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

InkRows TextLayoutCache::InkOf(const std::string& line, TTF_Font* font) {
  const int height = TTF_FontHeight(font);
  const int ascent = TTF_FontAscent(font);
  // Starts inverted, so a line without ink ends with bottom <= top and returns an empty range.
  int top = height, bottom = 0;
  for (std::size_t i = 0; i < line.size();) {
    Uint32 cp = NextCodePoint(line, i);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // Without metrics the whole height is reported, so no ink is cut off.
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return {0, height};
    if (maxy <= miny) continue;  // a space
    // Metrics count up from the baseline, rows count down from the top. With ascent 20, maxy 14
    // and miny -4, the rows are 5 to 25, margin included.
    top = std::min(top, ascent - maxy - 1);
    bottom = std::max(bottom, ascent - miny + 1);
  }
  if (bottom <= top) return {0, 0};
  return {std::max(top, 0), std::min(bottom, height)};
}

void TextLayoutCache::Break(const std::string& text, TTF_Font* font, bool wrap, int width,
                            std::vector<std::string>& out) {
  out.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (wrap && font && width > 0)
      BreakParagraph(paragraph, font, width, out);
    else
      out.push_back(std::move(paragraph));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

const TextLines& TextLayoutCache::Lines(const Text& owner, const std::string& text, TTF_Font* font,
                                        bool wrap, int width) {
  Entry& e = entries_[&owner];
  // Width has no effect without wrapping, so resizing the rectangle then causes no new layout.
  if (!wrap) width = 0;
  // Break yields at least one line even for empty text, so an empty list marks a new entry.
  if (e.result.lines.empty() || e.text != text || e.font != font || e.wrap != wrap ||
      e.width != width) {
    e.text = text;
    e.font = font;
    e.wrap = wrap;
    e.width = width;
    Break(text, font, wrap, width, e.result.lines);
    e.result.ink.clear();
    for (const std::string& line : e.result.lines)
      e.result.ink.push_back(font ? InkOf(line, font) : InkRows{});
    ++layouts_;
  }
  e.used = true;
  return e.result;
}

void TextLayoutCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace ember
