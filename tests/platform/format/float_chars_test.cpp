// The C library's stand-in for <charconv>'s floating-point functions (the web build has no
// other) must write and read exactly what the standard's do.
#include "platform/format/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ember {
namespace {

// The reference answer. Without a precision, to_chars writes the fewest digits that read back as
// the same value. It adds no terminating null, so the string is built from the returned end
// pointer.
template <class F>
std::string Standard(F value) {
  char buf[64];
  return std::string(
      buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr);
}

template <class F>
std::string CLibrary(F value) {
  char buf[64];
  return std::string(buf, c_library::ShortestScientific(buf, buf + sizeof buf, value));
}

template <class F>
std::vector<F> Samples() {
  std::vector<F> values = {F(1),
                           F(-1),
                           F(0.1),
                           F(0.3),
                           F(1.5e15),
                           F(-2e-5),
                           F(123.456),
                           F(1e22),
                           F(1e-30),
                           std::numeric_limits<F>::max(),
                           std::numeric_limits<F>::min(),
                           std::numeric_limits<F>::denorm_min(),
                           std::numeric_limits<F>::epsilon()};
  // A fixed seed gives the same samples on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Every bit pattern of a finite number is as likely as any other.
    using Bits = std::conditional_t<sizeof(F) == 8, std::uint64_t, std::uint32_t>;
    Bits bits = static_cast<Bits>(random());
    F value;
    std::memcpy(&value, &bits, sizeof value);
    // Random bits can also form infinities and NaNs, which are left out along with zero.
    if (std::isfinite(value) && value != 0) values.push_back(value);
  }
  // Short decimals are where a longer-than-needed answer would show.
  for (int i = 1; i < 2000; ++i) values.push_back(static_cast<F>(i) / F(100));
  return values;
}

TEST(FloatChars, ShortestDigitsMatchTheStandardLibrary) {
  for (double v : Samples<double>()) ASSERT_EQ(CLibrary(v), Standard(v)) << v;
  for (float v : Samples<float>()) ASSERT_EQ(CLibrary(v), Standard(v)) << v;
}

TEST(FloatChars, ReadsWhatTheStandardReads) {
  struct Case {
    const char* text;
    bool hex;
  };
  const Case cases[] = {
      {"1.5", false},    {"-2e-5", false}, {"1e308", false}, {"1e309", false},  {"-1e400", false},
      {"1e-400", false}, {"0", false},     {"12abc", false}, {"", false},       {"-", false},
      {"abc", false},    {"inf", false},   {"nan", false},   {"+1", false},     {" 1", false},
      {"0x1p3", false},  {".5", false},    {"1.8p+1", true}, {"1p-1074", true}, {"1p2000", true},
      {"ff.8", true},    {"g", true},      {"0x1p3", true},  {"-1p1", true},
  };
  for (const Case& c : cases) {
    const std::string_view text(c.text);
    // Both results start from a number that no case spells, so a reader that reports success
    // without storing a value is caught by the comparison.
    double standard = -7;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), standard,
                                     c.hex ? std::chars_format::hex : std::chars_format::general);
    // from_chars stops at the first character it can't use and still reports success, while
    // ReadDouble must use the whole text. "12abc" reads as 12 with "abc" left over, so the
    // expected result becomes invalid_argument. An out-of-range error, as for "1e309", is kept as
    // it is.
    if (ec == std::errc{} && end != text.data() + text.size()) ec = std::errc::invalid_argument;
    double ours = -7;
    const std::errc got = c_library::ReadDouble(text, ours, c.hex);
    EXPECT_EQ(got, ec) << c.text;
    if (ec == std::errc{}) {
      // NaN compares unequal even to itself, so it needs its own check.
      if (std::isnan(standard))
        EXPECT_TRUE(std::isnan(ours)) << c.text;
      else
        EXPECT_EQ(ours, standard) << c.text;
    }
  }
}

}  // namespace
}  // namespace ember
