/*
 * Expands a pattern with braces into text. FormatWith scans the pattern once from left to right,
 * has ParsePlace read the inside of a pair of braces, turns the chosen argument into text with
 * FormatArg::ToText and sets its width with Pad. Whatever does not parse as a place is copied
 * through, so a bad pattern gives odd text and not an error.
 */
#include "platform/format/string_format.h"

#include <cstdlib>

#include "platform/format/number_format.h"

namespace ember {

std::string FormatArg::ToText(std::string_view format, const Culture& culture) const {
  if (const auto* f = std::get_if<float>(&value_)) {
    // A float's format works on the float's own shortest digits (so 0.1f is 0.1, not
    // 0.100000001490116), as a player reading "0,1" expects.
    if (format.empty()) return DefaultText(*f, culture);
    // The inner DefaultText gets no culture on purpose: with a decimal comma, "0,1" would make
    // strtod stop at the comma in the default C locale and give 0.
    return FormatNumber(std::strtod(DefaultText(*f).c_str(), nullptr), format, culture);
  }
  if (const auto* d = std::get_if<double>(&value_)) {
    return format.empty() ? DefaultText(*d, culture) : FormatNumber(*d, format, culture);
  }
  if (const auto* i = std::get_if<std::int64_t>(&value_)) {
    return format.empty() ? std::to_string(*i) : FormatInteger(*i, format, culture);
  }
  return std::get<std::string>(value_);
}

namespace {

// Reads "index[,width][:format]" between the braces; false when it is not a place.
bool ParsePlace(std::string_view inside, size_t& index, int& width, std::string_view& format) {
  // The first colon ends the head, and the comma is searched only before it, so "0:#,##0" gives
  // index 0, no width and the format "#,##0".
  size_t colon = inside.find(':');
  format = colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
  std::string_view head = inside.substr(0, colon);
  size_t comma = head.find(',');
  std::string_view number = head.substr(0, comma);
  // At most six digits keep the index at 999999 or below, so the sum cannot overflow.
  if (number.empty() || number.size() > 6) return false;
  index = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + static_cast<size_t>(c - '0');
  }
  width = 0;
  if (comma != std::string_view::npos) {
    std::string w(head.substr(comma + 1));
    char* end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    // An empty width needs its own test, because strtol would leave `end` on the terminator as if
    // all had been read.
    if (w.empty() || *end != '\0' || v < -1000 || v > 1000) return false;
    width = static_cast<int>(v);
  }
  return true;
}

// Pads to `width` characters (counted as code points, so "å" is one).
std::string Pad(std::string text, int width) {
  size_t count = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  size_t want = static_cast<size_t>(std::abs(width));
  if (count >= want) return text;
  std::string fill(want - count, ' ');
  return width > 0 ? fill + text : text + fill;
}

}  // namespace

std::string FormatWith(const Culture& culture, std::string_view pattern,
                       std::span<const FormatArg> args) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    // Doubled braces are tested before places, so "{{0}}" writes "{0}" and takes no argument.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t close = pattern.find('}', i + 1);
      size_t index = 0;
      int width = 0;
      std::string_view format;
      if (close != std::string_view::npos &&
          ParsePlace(pattern.substr(i + 1, close - i - 1), index, width, format) &&
          index < args.size()) {
        out += Pad(args[index].ToText(format, culture), width);
        // Scanning resumes after the place, so braces inside an argument's text are not expanded.
        i = close + 1;
        continue;
      }
    }
    // Only this one character is copied after a failed place, so with one argument "{9} {0}" keeps
    // "{9}" and still fills "{0}".
    out += c;
    ++i;
  }
  return out;
}

}  // namespace ember
