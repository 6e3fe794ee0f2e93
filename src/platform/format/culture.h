#pragma once
// How numbers are written in one language: the decimal mark and the mark between groups of
// three digits. The game carries its own few cultures instead of asking the machine's locale,
// so a result screen reads the same on every phone.
#include <string>
#include <string_view>

namespace ember {

struct Culture {
  std::string name;              // e.g. "de-DE"; empty for the invariant culture
  std::string decimalSeparator;  // "." or ","
  std::string groupSeparator;    // between groups of three digits

  // Full stop for decimals, comma between groups.
  static const Culture& Invariant();
  // "de-DE": comma for decimals, full stop between groups (50.048.600).
  static const Culture& German();
  // "sv-SE": comma for decimals, a no-break space between groups (50 048 600).
  static const Culture& Swedish();
  // One of the above by name ("", "de-DE", "sv-SE"); nullptr for any other.
  static const Culture* Find(std::string_view name);
};

}  // namespace ember
