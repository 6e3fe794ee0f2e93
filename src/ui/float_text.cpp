/*
 * Formats a float, spelling out NaN and the infinities itself.
 */
#include "ui/float_text.h"

#include <charconv>
#include <cmath>

namespace ember {

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Ample: the shortest form of a float stays under 20 characters.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace ember
