#pragma once
// Composite formatting: "Rekord: {0:0} meter" with the arguments in the braces' places.
// A place is {index}, {index:format} or {index,width[:format]} (a negative width pads on the
// right); "{{" and "}}" write one brace. Numbers take the number formats of number_format.h,
// text takes none. A place whose index has no argument, or a brace that does not close, is
// written as it stands, so a designer's typo shows on screen instead of crashing the game.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/format/culture.h"

namespace ember {

class FormatArg {
 public:
  FormatArg(float v) : value_(v) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const char* v) : value_(std::string(v)) {}
  FormatArg(std::string v) : value_(std::move(v)) {}

  std::string ToText(std::string_view format, const Culture& culture) const;

 private:
  std::variant<float, double, std::int64_t, std::string> value_;
};

std::string FormatWith(const Culture& culture, std::string_view pattern,
                       std::span<const FormatArg> args);

// Format("{0} {1}", a, b) in the invariant culture; FormatIn(culture, ...) in another.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
  return FormatWith(Culture::Invariant(), pattern, std::span(list, sizeof...(Args)));
}
template <class... Args>
std::string FormatIn(const Culture& culture, std::string_view pattern, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
  return FormatWith(culture, pattern, std::span(list, sizeof...(Args)));
}

}  // namespace ember
