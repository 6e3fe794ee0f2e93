#include "platform/render/svg_size.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace ember {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text of attribute `name` in the tag `tag` (from after "<svg" to before its '>').
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while (at < tag.size()) {
    while (at < tag.size() && IsSpace(tag[at])) ++at;
    std::size_t nameStart = at;
    while (at < tag.size() && tag[at] != '=' && !IsSpace(tag[at])) ++at;
    std::string_view key = tag.substr(nameStart, at - nameStart);
    while (at < tag.size() && IsSpace(tag[at])) ++at;
    if (at >= tag.size() || tag[at] != '=') {
      if (at == nameStart) ++at;  // a stray character ('/')
      continue;
    }
    ++at;
    while (at < tag.size() && IsSpace(tag[at])) ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return std::nullopt;
    char quote = tag[at++];
    std::size_t end = tag.find(quote, at);
    if (end == std::string_view::npos) return std::nullopt;
    if (key == name) return tag.substr(at, end - at);
    at = end + 1;
  }
  return std::nullopt;
}

// A positive length in pixels: a number with no unit or "px".
std::optional<double> Pixels(std::string_view text) {
  std::string s(text);
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(v)) return std::nullopt;
  std::string_view unit(end);
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  if (!unit.empty() && unit != "px") return std::nullopt;
  return v;
}

// The viewBox's width and height ("min-x min-y width height", spaces or commas between).
std::optional<std::pair<double, double>> ViewBoxSize(std::string_view text) {
  std::string s(text);
  double v[4];
  const char* at = s.c_str();
  for (double& value : v) {
    while (*at && (IsSpace(*at) || *at == ',')) ++at;
    char* end = nullptr;
    value = std::strtod(at, &end);
    if (end == at || !std::isfinite(value)) return std::nullopt;
    at = end;
  }
  return std::make_pair(v[2], v[3]);
}

}  // namespace

std::optional<SvgSize> ReadSvgSize(std::string_view text) {
  // The root element comes after the XML declaration, comments and a doctype, if any.
  std::size_t start = 0, end = 0;
  for (;;) {
    start = text.find('<', start);
    if (start == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(start);
    std::string_view close = rest.starts_with("<!--") ? "-->" : rest.starts_with("<?") ? "?>" : "";
    if (close.empty() && rest.starts_with("<!")) close = ">";
    if (close.empty()) break;
    start = text.find(close, start + 2);
    if (start == std::string_view::npos) return std::nullopt;
  }
  if (!text.substr(start).starts_with("<svg")) return std::nullopt;  // another element first
  start += 4;
  if (start >= text.size() || !(IsSpace(text[start]) || text[start] == '>')) return std::nullopt;
  end = text.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(start, end - start);

  std::optional<std::pair<double, double>> box;
  if (auto viewBox = Attribute(tag, "viewBox")) box = ViewBoxSize(*viewBox);
  // A side given in pixels wins; a side not given at all takes the viewBox's.
  auto side = [&](std::string_view name, bool second) -> std::optional<double> {
    if (auto value = Attribute(tag, name)) {
      std::optional<double> px = Pixels(*value);
      if (!px || *px <= 0) return std::nullopt;
      return px;
    }
    if (!box) return std::nullopt;
    double v = second ? box->second : box->first;
    return v > 0 ? std::optional<double>(v) : std::nullopt;
  };
  std::optional<double> w = side("width", false), h = side("height", true);
  if (!w || !h || *w > 1e6 || *h > 1e6) return std::nullopt;
  // Rasterised at the declared size rounded up, as a float.
  return SvgSize{static_cast<int>(std::ceil(static_cast<float>(*w))),
                 static_cast<int>(std::ceil(static_cast<float>(*h)))};
}

}  // namespace ember
