#include "ui/text_style.h"

#include <cstdint>
#include <functional>

namespace ember {

std::int32_t TextStyle::GetFingerprint() const {
  // Unsigned arithmetic wraps like the 32-bit sums it stands for.
  auto hash = [](const std::string& s) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(s));
  };
  const auto spacing = static_cast<std::int32_t>(LineSpacing * 51613.0f);
  const std::uint32_t mix = hash(Font) * 10u + static_cast<std::uint32_t>(Size) * 1337u +
                            static_cast<std::uint32_t>(spacing);
  return static_cast<std::int32_t>(hash(name) ^ mix);
}

}  // namespace ember

EMBER_REGISTER_DATA_ASSET(ember::TextStyle);
