/*
 * Splits text into lines at newlines and, when wrapping, at spaces, and keeps the result per Text
 * object. Lines breaks the text again only when an input has changed, and marks the entry as used.
 * EndFrame then drops the entries not requested since its previous call.
 */
#include "platform/ui/text_layout.h"

#include <SDL_ttf.h>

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
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(start, end - start);
    std::string candidate = line.empty() ? word : line + " " + word;
    // An empty line takes any word, so one wider than the limit stays whole and overflows.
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

}  // namespace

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
    // Checked after the push, so "a\n" gives "a" and an empty line, and empty text gives one empty
    // line.
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

const TextLines& TextLayoutCache::Lines(const Text& owner, const std::string& text, TTF_Font* font,
                                        bool wrap, int width) {
  Entry& e = entries_[&owner];
  // Width has no effect without wrapping; zeroing it keeps a resize from forcing a new layout.
  if (!wrap) width = 0;
  // Break yields at least one line, so an empty result means a new entry.
  if (e.result.lines.empty() || e.text != text || e.font != font || e.wrap != wrap ||
      e.width != width) {
    e.text = text;
    e.font = font;
    e.wrap = wrap;
    e.width = width;
    Break(text, font, wrap, width, e.result.lines);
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
