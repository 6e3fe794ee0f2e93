/*
 * Checks the text made from numbers and from templates with numbered places, comparing whole
 * strings so that a wrong mark, digit or space fails. The number functions take a value, a format
 * and a culture, and the template functions fill each place with an argument, using the format
 * after the colon if there is one. Both meet in cases such as "{0:N0} kr", where the culture given
 * to the template decides the digit marks. Formats that are not understood give plain text or stay
 * as written, and the tests fix that result too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/format/number_format.h"
#include "platform/format/string_format.h"

namespace ember {
namespace {

struct NumberCase {
  double value;
  const char* format;
  const Culture* culture;
  const char* expected;
};

// Grouping has to follow rounding: 999.5 becomes 1000 first and only then needs a mark, giving
// "1.000". "N" without a count means two decimals, and "F" rounds the same way but leaves out the
// group marks.
TEST(NumberFormat, FormatsAsTheScreensWriteNumbers) {
  const Culture* de = &Culture::German();
  const Culture* inv = &Culture::Invariant();
  const Culture* sv = &Culture::Swedish();
  const NumberCase cases[] = {
      // The result screen's cost lines.
      {50016200.0, "N0", de, "50.016.200"},
      {50048600.0, "N0", de, "50.048.600"},
      {1234.0, "N0", de, "1.234"},
      {999.0, "N0", de, "999"},
      {0.0, "N0", de, "0"},
      {1e15, "N0", de, "1.000.000.000.000.000"},
      // Halves go away from zero, on the number's exact value.
      {0.5, "N0", de, "1"},
      {1.5, "N0", de, "2"},
      {2.5, "N0", de, "3"},
      {-2.5, "N0", de, "-3"},
      {999.5, "N0", de, "1.000"},
      {999999.5, "N0", de, "1.000.000"},
      {2.675, "N2", inv, "2.67"},  // really 2.67499999...
      {1.005, "N2", de, "1,00"},   // really 1.00499999...
      {0.125, "N2", inv, "0.13"},  // exactly half: away from zero
      {-0.4, "N0", de, "0"},       // never "-0"
      {1234.5678, "N2", de, "1.234,57"},
      {1234.5678, "N", inv, "1,234.57"},
      {1234.5678, "F1", inv, "1234.6"},
      {1234.5678, "F0", de, "1235"},
      {1234567.0, "N0", sv, "1\u00a0234\u00a0567"},
      // Custom patterns.
      {2.5, "0", inv, "3"},
      {1999.49, "0", inv, "1999"},
      {3.14159, "0.0", de, "3,1"},
      {3.0, "0.##", inv, "3"},
      {3.1, "0.##", inv, "3.1"},
      {1234567.0, "#,##0", de, "1.234.567"},
      {0.25, "#.00", inv, ".25"},
      {7.0, "000", inv, "007"},
      {42.0, "0 m", inv, "42 m"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.format, *c.culture), c.expected)
        << c.value << " as " << c.format << " in '" << c.culture->name << "'";
  }
}

TEST(NumberFormat, WholeNumbersKeepEveryDigit) {
  EXPECT_EQ(FormatInteger(1234, "N0", Culture::German()), "1.234");
  // This value has 19 digits, more than a double can hold. A detour through double would end in
  // 808 instead of 807.
  EXPECT_EQ(FormatInteger(std::numeric_limits<std::int64_t>::max(), "N0", Culture::German()),
            "9.223.372.036.854.775.807");
  // The smallest value has no positive counterpart in 64 signed bits, so its digits cannot come
  // from simply negating it.
  EXPECT_EQ(FormatInteger(std::numeric_limits<std::int64_t>::min(), "D", Culture::Invariant()),
            "-9223372036854775808");
  EXPECT_EQ(FormatInteger(42, "D5"), "00042");
  EXPECT_EQ(FormatInteger(42, "N2", Culture::German()), "42,00");
}

TEST(NumberFormat, UnknownFormatsAndOddValuesFallBackToTheDefaultText) {
  EXPECT_EQ(FormatNumber(1.5, "Q"), "1.5");
  EXPECT_EQ(FormatNumber(1.5, "D"), "1.5");  // "D" is for whole numbers only
  EXPECT_EQ(FormatNumber(std::nan(""), "N0"), "NaN");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "N0"), "-Infinity");
  EXPECT_EQ(FormatNumber(1.0, "N1000"), "1");  // an absurd count is not a format
  // The largest double rounds without overflowing a buffer.
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::max(), "F0").size(), 309u);
}

TEST(NumberFormat, DefaultTextIsTheShortestThatReadsBack) {
  struct Case {
    float value;
    const char* expected;
  } floats[] = {
      {0.1f, "0.1"},     {1.5f, "1.5"},
      {-3.0f, "-3"},     {1920.0f, "1920"},
      {0.0f, "0"},       {100000.0f, "100000"},
      {1e-5f, "1E-05"},  {0.0001f, "0.0001"},
      {1e15f, "1E+15"},  {123456789.0f, "123456790"},
      {-0.25f, "-0.25"},
  };
  for (const Case& c : floats) EXPECT_EQ(DefaultText(c.value), c.expected) << c.expected;
  EXPECT_EQ(DefaultText(0.1), "0.1");
  // Widening 0.1f keeps the float's error, and a double needs 17 digits to read back as that same
  // value. The table above therefore stores floats: a double field would change its expected
  // texts.
  EXPECT_EQ(DefaultText(static_cast<double>(0.1f)), "0.10000000149011612");
  EXPECT_EQ(DefaultText(1.5f, Culture::German()), "1,5");
  EXPECT_EQ(DefaultText(std::numeric_limits<float>::infinity()), "Infinity");
}

TEST(StringFormat, FillsThePlaces) {
  EXPECT_EQ(Format("Rekord: {0:0} meter", 123.5f), "Rekord: 124 meter");
  EXPECT_EQ(Format("Rekord:\n{0:0} meter", 99.49f), "Rekord:\n99 meter");
  EXPECT_EQ(FormatIn(Culture::German(), "Vilket motsvarar ca {0} {1}",
                     FormatNumber(200, "N0", Culture::German()), "koppar kaffe"),
            "Vilket motsvarar ca 200 koppar kaffe");
  EXPECT_EQ(FormatIn(Culture::German(), "{0:N0} kr", 50048600.0), "50.048.600 kr");
  EXPECT_EQ(Format("{1} före {0}", "a", "b"), "b före a");
  EXPECT_EQ(Format("{0}{0}", 7), "77");
  EXPECT_EQ(Format("x {0} y", 0.1f), "x 0.1 y");
  // Width counts characters, not bytes: these three letters take six bytes in UTF-8, yet width 5
  // still adds two spaces. A negative width puts the padding after the text.
  EXPECT_EQ(Format("[{0,5}] [{0,-5}]", "åäö"), "[  åäö] [åäö  ]");
  EXPECT_EQ(Format("{{0}} is {0}", 1), "{0} is 1");
}

// A place with no matching argument, a bad width or a missing brace is copied through unchanged,
// so a faulty template still yields readable text.
TEST(StringFormat, PlacesThatDoNotFitAreWrittenAsTheyStand) {
  EXPECT_EQ(Format("{1} meter", 5), "{1} meter");
  EXPECT_EQ(Format("{0 meter", 5), "{0 meter");
  EXPECT_EQ(Format("{x} and }", 5), "{x} and }");
  EXPECT_EQ(Format("{0,abc}", 5), "{0,abc}");
  EXPECT_EQ(Format("{99999999}", 5), "{99999999}");
  EXPECT_EQ(Format("no places"), "no places");
}

}  // namespace
}  // namespace ember
