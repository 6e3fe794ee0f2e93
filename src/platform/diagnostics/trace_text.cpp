/*
 * Turns tick counts, names and event templates into the text pieces of a JSON trace. The public
 * functions share no state and each returns a new string. JsonEscaped walks its input byte by byte
 * and asks Utf8SequenceLength how far a non-ASCII sequence reaches. FillTemplate inserts its
 * arguments as they are, so text bound for a JSON string has to be escaped before it is passed in.
 */
#include "platform/diagnostics/trace_text.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace ember {
namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text) {
  // Reads the first byte unconditionally, so `text` must not be empty.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  char32_t code;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only begin an overlong form of an ASCII character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, and the
  // length is 3.
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string TraceNumberText(std::int64_t ticks) {
  // In unsigned arithmetic, so that even the most negative tick count has a magnitude.
  const bool negative = ticks < 0;
  // Ticks are tenths of a microsecond, so -15 has magnitude 15 and becomes "-1.5", while 20
  // becomes "2".
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  // The longest result takes 21 characters: a sign, 18 digits, the point and the tenth.
  char buffer[32];
  char* end = buffer;
  if (negative) *end++ = '-';
  end = std::to_chars(end, buffer + sizeof buffer, magnitude / 10).ptr;
  if (const auto tenth = magnitude % 10) {
    *end++ = '.';
    *end++ = static_cast<char>('0' + tenth);
  }
  return std::string(buffer, end);
}

std::string JsonEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length == 0) {
        // Skipping just one byte lets the scan pick up again at the next one, so valid text after
        // a broken sequence is kept.
        out += "\xEF\xBF\xBD";  // U+FFFD for one bad byte
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return out;
}

std::string FillTemplate(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(format.size() + 64);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal "{0}".
    const bool doubled = i + 1 < format.size() && format[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        std::size_t index = 0;
        const char* end = format.data() + close;
        auto parsed = std::from_chars(format.data() + i + 1, end, index);
        // The number must fill the whole space between the braces and name an existing argument.
        // With two arguments, "{2}" and "{x}" therefore stay in the output as written. An inserted
        // value is not scanned again, so braces inside it are kept.
        if (parsed.ptr == end && parsed.ec == std::errc() && index < values.size()) {
          out += values[index];
          i = close;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace ember
