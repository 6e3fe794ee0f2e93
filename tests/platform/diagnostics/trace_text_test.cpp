#include "platform/diagnostics/trace_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace ember {
namespace {

struct NumberCase {
  std::int64_t ticks;
  const char* text;
};

// Microseconds to the tick (a tenth), however long the trace: never rounded, never an
// exponent, and read back by a JSON reader as the same tick count.
TEST(TraceNumberTextTest, MicrosecondsExactToTheTick) {
  const NumberCase cases[] = {
      {0, "0"},
      {1, "0.1"},
      {15'000, "1500"},
      {12'345, "1234.5"},
      {99'999'990, "9999999"},
      {100'000'000, "10000000"},  // 10 seconds
      {100'000'001, "10000000.1"},
      {123'456'789, "12345678.9"},
      {36'000'000'001, "3600000000.1"},              // an hour and a tick
      {315'360'000'000'007, "31536000000000.7"},     // a year
      {9'007'199'254'740'991, "900719925474099.1"},  // the last tick a double holds exactly
      {-5, "-0.5"},
      {INT64_MAX, "922337203685477580.7"},
      {INT64_MIN, "-922337203685477580.8"},
  };
  for (const auto& c : cases) {
    const std::string text = TraceNumberText(c.ticks);
    EXPECT_EQ(text, c.text) << c.ticks;
    const nlohmann::json number = nlohmann::json::parse(text);
    ASSERT_TRUE(number.is_number()) << text;
    if (c.ticks > -(std::int64_t{1} << 53) && c.ticks < (std::int64_t{1} << 53)) {
      EXPECT_EQ(std::llround(number.get<double>() * 10), c.ticks) << text;
    }
  }
}

struct EscapeCase {
  const char* what;
  std::string raw;
  std::string decoded;  // what a JSON reader gets back
};

TEST(JsonEscapedTest, EveryTextParsesBackAsAJsonString) {
  const EscapeCase cases[] = {
      {"plain", "Spread fire", "Spread fire"},
      {"quote", "say \"hej\"", "say \"hej\""},
      {"backslash", "C:\\temp\\", "C:\\temp\\"},
      {"controls", "a\nb\tc\rd\be\ff", "a\nb\tc\rd\be\ff"},
      {"other control", std::string("x\x01y\x1f", 4), std::string("x\x01y\x1f", 4)},
      {"nul", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"swedish", "Förstörelse åäö ÅÄÖ", "Förstörelse åäö ÅÄÖ"},
      {"emoji", "\xF0\x9F\x94\xA5", "\xF0\x9F\x94\xA5"},
      {"stray byte",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"cut sequence", "fire\xC3", "fire\xEF\xBF\xBD"},
      {"overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"beyond unicode", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    const std::string json = "\"" + JsonEscaped(c.raw) + "\"";
    ASSERT_TRUE(nlohmann::json::accept(json)) << c.what << ": " << json;
    EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), c.decoded) << c.what;
  }
}

TEST(FillTemplateTest, PlaceholdersAndDoubledBraces) {
  EXPECT_EQ(FillTemplate("{{\"a\":{0}, \"b\":\"{1}\"}}", {"1", "x"}), "{\"a\":1, \"b\":\"x\"}");
  EXPECT_EQ(FillTemplate("{1}{0}{1}", {"a", "b"}), "bab");
  EXPECT_EQ(FillTemplate("{{ {0} }}", {"}{"}), "{ }{ }");    // values are not read as templates
  EXPECT_EQ(FillTemplate("{2} {x} {", {"a"}), "{2} {x} {");  // no such value: left as it is
}

}  // namespace
}  // namespace ember
