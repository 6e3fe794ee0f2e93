#pragma once
// The size an SVG file declares, read from the width, height and viewBox of its root element
// without drawing it: the size it is rasterised at when no other size is asked for. Only
// sizes that are certain are answered (plain or "px" numbers, else the viewBox); anything
// else (other units, percentages, no size at all) is nullopt, and the picture has to be drawn
// once to learn it.
#include <optional>
#include <string_view>

namespace ember {

struct SvgSize {
  int width = 0, height = 0;  // whole pixels, rounded up
};

std::optional<SvgSize> ReadSvgSize(std::string_view text);

}  // namespace ember
