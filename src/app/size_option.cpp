/*
 * Splits the text at its first 'x' and accepts it only when both halves parse; width may already
 * be overwritten when the height fails, as in "1280x".
 */
#include "app/size_option.h"

namespace ember::app {

bool ParseSize(const std::string& text, int& width, int& height) {
  auto digits = [&](std::size_t from, std::size_t to, int& out) {
    // The five-digit cap keeps out at 99999 or less, well within int.
    if (to <= from || to - from > 5) return false;
    out = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return out > 0;
  };
  const std::size_t x = text.find('x');
  return x != std::string::npos && digits(0, x, width) && digits(x + 1, text.size(), height);
}

}  // namespace ember::app
