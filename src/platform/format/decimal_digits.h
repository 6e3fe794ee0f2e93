#pragma once
// A number as its exact decimal digits (sign, whole part, fraction), so that rounding works on
// the value the number really has, not on a printed approximation of it.
#include <cstdint>
#include <string>

namespace ember {

struct DecimalDigits {
  bool negative = false;
  std::string whole = "0";  // no leading zeros, at least one digit
  std::string fraction;     // no trailing zeros

  static DecimalDigits Exact(double value);  // value must be finite
  static DecimalDigits Exact(std::int64_t value);

  // Rounds half away from zero to at most `decimals` fraction digits.
  void RoundTo(int decimals);
  // Pads the fraction with zeros to at least `decimals` digits.
  void PadFraction(int decimals);
  bool IsZero() const;
};

}  // namespace ember
