// The JSON field visitors: every field kind written and read back unchanged, and each wrong value
// rejected with the JSON path and what was expected.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/data/data_test_support.h"
#include "platform/data/json_fields.h"

namespace ember {
namespace {
using nlohmann::json;
using testdata::Flyer;
using testdata::Speed;
using testdata::Waypoint;

// Nested lists and structs beyond what a component usually has.
struct Nested {
  std::vector<std::vector<int>> grid;
  // std::vector<bool> hands out proxy objects instead of bool&, so a visitor that takes list items
  // by reference cannot treat it like the other lists.
  std::vector<bool> flags;
  std::vector<Waypoint> points;
  template <class V>
  void Fields(V& v) {
    v("grid", grid);
    v("flags", flags);
    v("points", points);
  }
};

TEST(JsonFields, EveryFieldKindRoundTrips) {
  Engine engine;
  Flyer f;
  f.boosting = true;
  f.lives = -7;
  // 0.1 has no exact binary form, but every float converts to double and back unchanged, so the
  // exact comparison below is fair.
  f.Lift = 0.1f;
  f.label = "låga \"med\" citat";
  f.offset = {1.25f, -2};
  f.home = {3, 4, 5};
  f.tint = {0.1f, 0.2f, 0.3f, 0.4f};
  f.speed = Speed::Slow;
  f.scores = {1, 2, 3};
  // Each entry is {at, wait, marker}. The markers stay empty, because this test reads with the
  // same nullptr argument that makes a set reference an error in the table further down.
  f.route = {{{1, 2}, 0.5f, {}}, {{3, 4}, 1.5f, {}}};
  f.start.wait = 9;
  // "enabled" is not among Flyer's own fields. It comes through Behaviour::Fields, which
  // Flyer::Fields calls first, so this also covers inherited fields.
  f.SetEnabled(false);

  json written = WriteJsonFields(f);
  EXPECT_EQ(written["speed"], "Slow");  // enums are written by name
  EXPECT_EQ(written["enabled"], false);

  Flyer back;
  DataErrors errors;
  ReadJsonFields(back, written, "f.json", "", nullptr, errors);
  // The streamed text is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(errors.empty()) << errors.Lines().front();
  // Writing the copy again compares all fields at once, but a field lost in the first writing
  // would be missing from both sides. The direct checks that follow catch that for the fields they
  // name.
  EXPECT_EQ(WriteJsonFields(back), written);
  EXPECT_EQ(back.Lift, 0.1f);
  EXPECT_EQ(back.label, f.label);
  EXPECT_EQ(back.tint.a, 0.4f);
  EXPECT_EQ(back.speed, Speed::Slow);
  EXPECT_FALSE(back.enabled());
  ASSERT_EQ(back.route.size(), 2u);
  EXPECT_EQ(back.route[1].at, Vector2(3, 4));
}

TEST(JsonFields, NestedListsAndStructsRoundTrip) {
  Nested n;
  // The empty list in the middle must come back as an item of its own: three rows, not two.
  n.grid = {{1, 2}, {}, {3}};
  n.flags = {true, false, true};
  n.points = {{{1, 1}, 2, {}}};
  json written = WriteJsonFields(n);
  EXPECT_EQ(written["grid"], json::parse("[[1,2],[],[3]]"));
  Nested back;
  DataErrors errors;
  ReadJsonFields(back, written, "n.json", "", nullptr, errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(back.grid, n.grid);
  EXPECT_EQ(back.flags, n.flags);
  // Waypoint has no operator==, so the points are compared through their JSON.
  EXPECT_EQ(WriteJsonFields(back), written);
}

TEST(JsonFields, LeftOutFieldsKeepTheirDefaultsAndEnumsReadByNumber) {
  Flyer f;
  DataErrors errors;
  // The number 1 picks the second name, Fast, counting from 0. Two numbers for home leave z at 0,
  // and three for tint leave alpha at 1.
  ReadJsonFields(f, json::parse(R"({"speed": 1, "home": [1, 2], "tint": [1, 0, 0]})"), "f.json", "",
                 nullptr, errors);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(f.speed, Speed::Fast);
  EXPECT_EQ(f.home, Vector3(1, 2, 0));
  EXPECT_EQ(f.tint.a, 1.0f);
  EXPECT_EQ(f.lives, 3);
  EXPECT_EQ(f.Lift, 1.5f);
}

// One small document with a single mistake in it, and the whole error line it must give.
struct BadValue {
  const char* json;
  const char* message;
};

// Both tables below run through this one suite. In the second, 99999999999999999999 is too big for
// any 64-bit integer, so the parser keeps it as a double and the complaint is "expected an
// integer, got 1e+20". 18446744073709551615 still fits an unsigned 64-bit integer, so it is
// refused for not fitting in 32 bits instead.
class JsonFieldsBadValue : public ::testing::TestWithParam<BadValue> {};

// The reader is told where the component sits, and puts the field after that:
// "/objects/3/components/1" and Lift give "/objects/3/components/1/Lift". Exactly one error is
// required, so one mistake must not set off others.
TEST_P(JsonFieldsBadValue, IsReportedWithPathAndExpectation) {
  Flyer f;
  DataErrors errors;
  ReadJsonFields(f, json::parse(GetParam().json), "scenes/Level.json", "/objects/3/components/1",
                 nullptr, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.Lines()[0], GetParam().message);
}

// The path goes as deep as the mistake can be placed. A bad item in scores is named by its index
// (scores/1), while a vector with a wrong type or length is reported as a whole (home). Names are
// escaped as in a JSON Pointer, "~" as "~0" and "/" as "~1", so "a/b~c" appears as "a~1b~0c". The
// route case also shows that leaving out "at" is no error: only the misspelt "wiat" is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonFieldsBadValue,
    ::testing::Values(
        BadValue{R"({"Lift": "high"})",
                 "scenes/Level.json: /objects/3/components/1/Lift: expected a number, got "
                 "\"high\""},
        BadValue{R"({"lives": 2.5})",
                 "scenes/Level.json: /objects/3/components/1/lives: expected an integer, got "
                 "2.5"},
        BadValue{R"({"lives": 3000000000})",
                 "scenes/Level.json: /objects/3/components/1/lives: expected an integer that "
                 "fits in 32 bits, got 3000000000"},
        BadValue{R"({"boosting": 1})",
                 "scenes/Level.json: /objects/3/components/1/boosting: expected true or false, "
                 "got 1"},
        BadValue{R"({"label": ["a"]})",
                 "scenes/Level.json: /objects/3/components/1/label: expected a string, got a "
                 "list of 1 item"},
        BadValue{R"({"offset": [1, 2, 3]})",
                 "scenes/Level.json: /objects/3/components/1/offset: expected [x, y], got a "
                 "list of 3 items"},
        BadValue{R"({"home": [1, "2"]})",
                 "scenes/Level.json: /objects/3/components/1/home: expected [x, y] or [x, y, z], "
                 "got a list of 2 items"},
        BadValue{R"({"tint": {"r": 1}})",
                 "scenes/Level.json: /objects/3/components/1/tint: expected [r, g, b] or [r, g, "
                 "b, a], got an object"},
        BadValue{R"({"speed": "Quick"})",
                 "scenes/Level.json: /objects/3/components/1/speed: expected one of \"Normal\", "
                 "\"Fast\" or \"Slow\", got \"Quick\""},
        BadValue{R"({"speed": 3})",
                 "scenes/Level.json: /objects/3/components/1/speed: expected a value from 0 to 2, "
                 "got 3"},
        BadValue{R"({"scores": [1, "x"]})",
                 "scenes/Level.json: /objects/3/components/1/scores/1: expected an integer, got "
                 "\"x\""},
        BadValue{R"({"route": [{"at": [0, 0]}, {"wiat": 2}]})",
                 "scenes/Level.json: /objects/3/components/1/route/1/wiat: unknown field"},
        BadValue{R"({"start": 5})",
                 "scenes/Level.json: /objects/3/components/1/start: expected an object, got 5"},
        BadValue{R"({"Lfit": 2})",
                 "scenes/Level.json: /objects/3/components/1/Lfit: unknown field"},
        BadValue{R"({"a/b~c": 2})",
                 "scenes/Level.json: /objects/3/components/1/a~1b~0c: unknown field"},
        BadValue{R"({"target": {"ref": "../Camera"}})",
                 "scenes/Level.json: /objects/3/components/1/target: references cannot be used "
                 "here"}));

// Numbers a double holds but a float does not (they would turn into infinity), in every kind of
// field that keeps floats, and integers beyond an int.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, JsonFieldsBadValue,
    ::testing::Values(
        BadValue{R"({"Lift": 1e308})",
                 "scenes/Level.json: /objects/3/components/1/Lift: expected a number from -3.4e38 "
                 "to 3.4e38, got 1e+308"},
        BadValue{R"({"Lift": -1e39})",
                 "scenes/Level.json: /objects/3/components/1/Lift: expected a number from -3.4e38 "
                 "to 3.4e38, got -1e+39"},
        BadValue{R"({"Lift": 3.5e38})",
                 "scenes/Level.json: /objects/3/components/1/Lift: expected a number from -3.4e38 "
                 "to 3.4e38, got 3.5e+38"},
        BadValue{R"({"offset": [0, 1e308]})",
                 "scenes/Level.json: /objects/3/components/1/offset/1: expected a number from "
                 "-3.4e38 to 3.4e38, got 1e+308"},
        BadValue{R"({"home": [-1e300, 0, 0]})",
                 "scenes/Level.json: /objects/3/components/1/home/0: expected a number from "
                 "-3.4e38 to 3.4e38, got -1e+300"},
        BadValue{R"({"tint": [0, 0, 0, 1e39]})",
                 "scenes/Level.json: /objects/3/components/1/tint/3: expected a number from "
                 "-3.4e38 to 3.4e38, got 1e+39"},
        BadValue{R"({"start": {"wait": 1e308}})",
                 "scenes/Level.json: /objects/3/components/1/start/wait: expected a number from "
                 "-3.4e38 to 3.4e38, got 1e+308"},
        BadValue{R"({"route": [{"at": [0, 0]}, {"at": [1e308, 0]}]})",
                 "scenes/Level.json: /objects/3/components/1/route/1/at/0: expected a number "
                 "from -3.4e38 to 3.4e38, got 1e+308"},
        BadValue{R"({"lives": 99999999999999999999})",
                 "scenes/Level.json: /objects/3/components/1/lives: expected an integer, got "
                 "1e+20"},
        BadValue{R"({"lives": -2147483649})",
                 "scenes/Level.json: /objects/3/components/1/lives: expected an integer that "
                 "fits in 32 bits, got -2147483649"},
        BadValue{R"({"lives": 18446744073709551615})",
                 "scenes/Level.json: /objects/3/components/1/lives: expected an integer that "
                 "fits in 32 bits, got 18446744073709551615"},
        BadValue{R"({"speed": 18446744073709551615})",
                 "scenes/Level.json: /objects/3/components/1/speed: expected a value from 0 to 2, "
                 "got 18446744073709551615"}));

// The largest float is about 3.4028e38, so 3.4e38 still fits, while 3.5e38 in the table above does
// not. 1e-50 is smaller than the smallest float above zero and becomes 0, which is accepted: only
// the large end is an error.
TEST(JsonFields, FloatsUpToTheRangeAndTinyOnesAreRead) {
  Flyer f;
  DataErrors errors;
  ReadJsonFields(f, json::parse(R"({"Lift": -3.4e38, "offset": [3.4e38, 1e-50]})"), "f.json", "",
                 nullptr, errors);
  EXPECT_TRUE(errors.empty()) << errors.Lines().front();
  EXPECT_EQ(f.Lift, -3.4e38f);
  EXPECT_EQ(f.offset, Vector2(3.4e38f, 0));
}

TEST(JsonFields, ValuesMadeInCodeThatAreNotFiniteAreRefused) {
  // The text form has no infinity or NaN, but a document built in code can hold them.
  for (double bad :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    // A fresh Flyer for each value, so the checks at the end compare with untouched defaults.
    Flyer f;
    DataErrors errors;
    // A braced pair that starts with a string becomes an object member, while {1, bad} becomes a
    // list. Lift comes before home both in Flyer::Fields and in the sorted keys of the object,
    // which fixes the order of the two errors.
    ReadJsonFields(f, json{{"Lift", bad}, {"home", {1, bad}}}, "f.json", "", nullptr, errors);
    ASSERT_EQ(errors.size(), 2u);
    // NaN is tested first: comparisons with it are false, so it would otherwise end up as
    // "-infinity".
    std::string got = std::isnan(bad) ? "NaN" : bad > 0 ? "infinity" : "-infinity";
    EXPECT_EQ(errors.Lines()[0],
              "f.json: /Lift: expected a number from -3.4e38 to 3.4e38, got " + got);
    EXPECT_EQ(errors.Lines()[1],
              "f.json: /home/1: expected a number from -3.4e38 to 3.4e38, got " + got);
    EXPECT_EQ(f.Lift, 1.5f);  // left as it was
    // The valid 1 before the bad number is not stored either: a vector is taken whole or not at
    // all.
    EXPECT_EQ(f.home, Vector3(0, 0, 0));
  }
}

}  // namespace
}  // namespace ember
