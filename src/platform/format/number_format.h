#pragma once
// Numbers as text, the way the game's screens and log lines write them.
//
// FormatNumber understands the standard formats "N<d>" (grouped, d decimals), "F<d>" (fixed, d
// decimals, no groups) and "D" (whole numbers), and custom patterns made of "0" and "#" with an
// optional decimal part and group mark ("0", "0.0", "#,##0"). Rounding is half away from zero on
// the number's exact value, so 0.5 → "1" and 2.675 (really 2.67499999...) → "2.67".
// Unknown formats fall back to the default text form.
//
// DefaultText gives a float or double in its shortest form that reads back to the same value
// ("0.1", "1.5", "1E+15", "NaN", "Infinity").
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/format/culture.h"

namespace ember {

std::string FormatNumber(double value, std::string_view format,
                         const Culture& culture = Culture::Invariant());
// Whole numbers keep every digit ("D5" pads with zeros to five).
std::string FormatInteger(std::int64_t value, std::string_view format,
                          const Culture& culture = Culture::Invariant());

std::string DefaultText(float value, const Culture& culture = Culture::Invariant());
std::string DefaultText(double value, const Culture& culture = Culture::Invariant());

}  // namespace ember
