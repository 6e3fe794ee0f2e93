#include "platform/format/decimal_digits.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace ember {

DecimalDigits DecimalDigits::Exact(double value) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  // A double's exact decimal expansion ends within 1074 fraction digits; printf writes it out.
  std::vector<char> buf(1100 + 330);
  std::snprintf(buf.data(), buf.size(), "%.1074f", std::fabs(value));
  std::string text(buf.data());
  size_t point = text.find('.');
  d.whole = text.substr(0, point);
  d.fraction = point == std::string::npos ? "" : text.substr(point + 1);
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  return d;
}

DecimalDigits DecimalDigits::Exact(std::int64_t value) {
  DecimalDigits d;
  d.negative = value < 0;
  // Through unsigned so that the smallest int64 has a magnitude too.
  std::uint64_t magnitude =
      d.negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  d.whole = std::to_string(magnitude);
  return d;
}

void DecimalDigits::RoundTo(int decimals) {
  if (decimals < 0) decimals = 0;
  if (static_cast<int>(fraction.size()) <= decimals) return;
  bool up = fraction[decimals] >= '5';
  fraction.resize(decimals);
  if (up) {
    // Carry from the last kept digit leftwards, through the fraction into the whole part.
    int i = decimals - 1;
    for (; i >= 0; --i) {
      if (fraction[i] == '9') {
        fraction[i] = '0';
      } else {
        ++fraction[i];
        break;
      }
    }
    if (i < 0) {
      int j = static_cast<int>(whole.size()) - 1;
      for (; j >= 0; --j) {
        if (whole[j] == '9') {
          whole[j] = '0';
        } else {
          ++whole[j];
          break;
        }
      }
      if (j < 0) whole.insert(whole.begin(), '1');
    }
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
}

void DecimalDigits::PadFraction(int decimals) {
  while (static_cast<int>(fraction.size()) < decimals) fraction += '0';
}

bool DecimalDigits::IsZero() const {
  return whole.find_first_not_of('0') == std::string::npos &&
         fraction.find_first_not_of('0') == std::string::npos;
}

}  // namespace ember
