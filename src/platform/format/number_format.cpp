/*
 * Turns numbers into text in two ways. When the format parses, it becomes a Layout, and the
 * value's exact decimal digits are rounded, padded, grouped and signed to fit it. When it does
 * not, or a floating-point value is not finite, doubles fall back to their shortest digits that
 * read back unchanged and integers to plain digits. Separators come from the Culture passed in,
 * and nothing is kept between calls.
 */
#include "platform/format/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/format/decimal_digits.h"
#include "platform/format/float_chars.h"

namespace ember {
namespace {

// How a pattern lays the digits out.
struct Layout {
  int minInteger = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
  std::string prefix, suffix;  // literal text around a custom pattern
};

// Reads the digits after a format letter, taking `fallback` when there are none. Testing n before
// each multiplication keeps long input from overflowing it; 99 is the largest count accepted, so
// "N100" fails.
bool ParseCount(std::string_view digits, int fallback, int& out) {
  if (digits.empty()) {
    out = fallback;
    return true;
  }
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9' || n > 99) return false;
    n = n * 10 + (c - '0');
  }
  if (n > 99) return false;
  out = n;
  return true;
}

// "N2", "F0", "D" and custom patterns like "#,##0.0"; false when the format is not one of them.
bool ParseLayout(std::string_view format, bool integral, Layout& layout) {
  if (format.empty()) return false;
  char kind = format[0];
  std::string_view count = format.substr(1);
  if (kind == 'N' || kind == 'n' || kind == 'F' || kind == 'f') {
    int decimals = 0;
    if (!ParseCount(count, 2, decimals)) return false;
    layout.minDecimals = layout.maxDecimals = decimals;
    layout.grouped = kind == 'N' || kind == 'n';
    return true;
  }
  if (kind == 'D' || kind == 'd') {
    if (!integral) return false;
    return ParseCount(count, 1, layout.minInteger);
  }
  // Anything else is a custom pattern: text before the first 0 or # and after the last pattern
  // character is kept literally. "#,##0.0" gives minInteger 1, grouping on, and 1 for both decimal
  // limits.
  size_t first = format.find_first_of("0#");
  if (first == std::string_view::npos) return false;
  size_t last = format.find_last_of("0#,.");
  layout.prefix = std::string(format.substr(0, first));
  layout.suffix = std::string(format.substr(last + 1));
  std::string_view body = format.substr(first, last + 1 - first);
  size_t point = body.find('.');
  std::string_view whole = body.substr(0, point);
  layout.minInteger = 0;
  for (char c : whole) {
    if (c == '0') ++layout.minInteger;
    if (c == ',') layout.grouped = true;
  }
  if (point != std::string_view::npos) {
    for (char c : body.substr(point + 1)) {
      if (c == '0') ++layout.minDecimals, ++layout.maxDecimals;
      if (c == '#') ++layout.maxDecimals;
    }
  }
  return true;
}

std::string Group(const std::string& digits, const std::string& separator) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // For 50048600 n is 8, so separators go in before indexes 2 and 5, where 6 and 3 digits
    // remain: 50,048,600 in the invariant culture.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string Lay(DecimalDigits number, const Layout& layout, const Culture& culture) {
  number.RoundTo(layout.maxDecimals);
  number.PadFraction(layout.minDecimals);
  std::string whole = number.whole;
  // With no 0 before the point in the pattern, a lone zero is dropped: 0.5 under "#.##" reads
  // ".5".
  if (whole == "0" && layout.minInteger == 0 && !number.fraction.empty()) whole.clear();
  while (static_cast<int>(whole.size()) < layout.minInteger) whole.insert(whole.begin(), '0');
  std::string out = layout.grouped ? Group(whole, culture.groupSeparator) : whole;
  if (!number.fraction.empty()) out += culture.decimalSeparator + number.fraction;
  if (out.empty()) out = "0";
  // A number rounded to nothing reads "0", never "-0".
  bool negative = number.negative && !number.IsZero();
  return layout.prefix + (negative ? "-" : "") + out + layout.suffix;
}

// Shortest digits that read back to `value`, laid out in plain decimals for exponents from -4
// to 14 and as "1.5E+15" beyond.
template <class F>
std::string Shortest(F value, const Culture& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";
  char buf[64];
  std::string_view text(buf, ShortestScientific(buf, buf + sizeof buf, value) - buf);
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = std::stoi(std::string(text.substr(e + 1)));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += culture.decimalSeparator + digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
  }
  // 0.00012 has exponent -4, so three zeros go between the separator and the digits 12.
  if (exponent < 0) {
    return out + "0" + culture.decimalSeparator + std::string(-exponent - 1, '0') + digits;
  }
  // The first digit stands at the exponent's place: 1234.5 comes as 1.2345e+03, so four of the
  // digits 12345 precede the separator, while 1.5e+06 needs five zeros after 15.
  size_t wholeCount = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= wholeCount)
    return out + digits + std::string(wholeCount - digits.size(), '0');
  return out + digits.substr(0, wholeCount) + culture.decimalSeparator + digits.substr(wholeCount);
}

}  // namespace

std::string FormatNumber(double value, std::string_view format, const Culture& culture) {
  Layout layout;
  // Infinities and NaN must leave here because DecimalDigits::Exact takes finite values only; a
  // "D" format also ends in the default text, being for integers.
  if (!std::isfinite(value) || !ParseLayout(format, false, layout)) {
    return DefaultText(value, culture);
  }
  return Lay(DecimalDigits::Exact(value), layout, culture);
}

std::string FormatInteger(std::int64_t value, std::string_view format, const Culture& culture) {
  Layout layout;
  if (!ParseLayout(format, true, layout)) return std::to_string(value);
  return Lay(DecimalDigits::Exact(value), layout, culture);
}

// Separate from the double overload because widening first would give 0.1f the digits
// 0.10000000149011612 instead of 0.1.
std::string DefaultText(float value, const Culture& culture) {
  return Shortest(value, culture);
}
std::string DefaultText(double value, const Culture& culture) {
  return Shortest(value, culture);
}

}  // namespace ember
