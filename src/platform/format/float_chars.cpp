#include "platform/format/float_chars.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ember {

namespace c_library {
namespace {

// printf rounds to the nearest at every precision, so the first precision whose text reads
// back to the value gives the shortest digits, and the nearest ones among them.
template <class F, class Read>
char* Shortest(char* first, char* last, F value, int maxPrecision, Read read) {
  char text[64];
  int length = 0;
  for (int precision = 0; precision <= maxPrecision; ++precision) {
    length = std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (read(text) == value) break;
  }
  // printf writes at least two exponent digits ("e+05"), as to_chars does.
  const std::size_t n =
      std::min(static_cast<std::size_t>(length), static_cast<std::size_t>(last - first));
  return std::copy_n(text, n, first);
}

}  // namespace

char* ShortestScientific(char* first, char* last, double value) {
  return Shortest(first, last, value, 17, [](const char* t) { return std::strtod(t, nullptr); });
}

char* ShortestScientific(char* first, char* last, float value) {
  return Shortest(first, last, value, 9, [](const char* t) { return std::strtof(t, nullptr); });
}

std::errc ReadDouble(std::string_view text, double& value, bool hex) {
  // strtod skips leading blanks and takes a plus sign and a hex prefix; the standard's reader
  // takes none of these (but "inf" and "nan", as strtod does).
  auto digit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
               : std::isdigit(static_cast<unsigned char>(c)) != 0;
  };
  std::string_view rest = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
  if (rest.empty() || !(digit(rest[0]) || rest[0] == '.' ||
                        std::string_view("iInN").find(rest[0]) != std::string_view::npos))
    return std::errc::invalid_argument;
  // strtod would read "0x1p3" as hexadecimal even here.
  if (!hex && rest.find_first_of("xX") != std::string_view::npos)
    return std::errc::invalid_argument;
  const std::string copy =
      hex ? std::string(text.substr(0, text.size() - rest.size())) + "0x" + std::string(rest)
          : std::string(text);
  char* end = nullptr;
  errno = 0;
  const double read = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::errc::invalid_argument;
  if (errno == ERANGE) return std::errc::result_out_of_range;
  value = read;
  return {};
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars)

char* ShortestScientific(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::scientific).ptr;
}

char* ShortestScientific(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::scientific).ptr;
}

std::errc ReadDouble(std::string_view text, double& value, bool hex) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                   hex ? std::chars_format::hex : std::chars_format::general);
  if (ec == std::errc{} && end != text.data() + text.size()) return std::errc::invalid_argument;
  return ec;
}

#else

char* ShortestScientific(char* first, char* last, double value) {
  return c_library::ShortestScientific(first, last, value);
}

char* ShortestScientific(char* first, char* last, float value) {
  return c_library::ShortestScientific(first, last, value);
}

std::errc ReadDouble(std::string_view text, double& value, bool hex) {
  return c_library::ReadDouble(text, value, hex);
}

#endif

}  // namespace ember
