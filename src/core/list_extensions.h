#pragma once
// Joining a list into one line of text (log lines, debug displays).
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>

namespace ember {

// The separator stands only between neighbours; an empty list gives "".
template <class List, class ToString>
std::string Join(const List& items, std::string_view separator, ToString&& toString) {
  std::string out;
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += separator;
    first = false;
    out += toString(item);
  }
  return out;
}

// Text forms: strings as they are, anything else as the stream prints it (1.5, not 1.500000).
template <class List>
std::string Join(const List& items, std::string_view separator) {
  return Join(items, separator, [](const auto& item) -> std::string {
    if constexpr (std::convertible_to<decltype(item), std::string_view>) {
      return std::string(std::string_view(item));
    } else {
      std::ostringstream text;
      text << item;
      return text.str();
    }
  });
}

}  // namespace ember
