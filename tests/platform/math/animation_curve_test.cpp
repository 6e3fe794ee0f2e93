// The drag curve type: Hermite segments between keys, flat beyond the ends, steps, and keys
// read from data files in any order.
#include "platform/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/data/json_fields.h"

namespace ember {
namespace {

// One row of the table: the curve is evaluated at time and must come within 1e-5 of expected. The
// text in what is printed only when the row fails, to tell which one it was.
struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

class AnimationCurveEvaluateTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveEvaluateTest, Evaluates) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

// An infinite tangent on either side of a segment turns it into a step: the left key's value holds
// until the next key is reached.
const float kInf = std::numeric_limits<float>::infinity();

// Keyframe takes time, value, in tangent, out tangent. Flat tangents at t = 0.25 give 3 * 0.0625 -
// 2 * 0.015625 = 0.15625. In the tangent rows time 1 is t = 0.5 of a segment 2 wide: the leaving
// slope adds (0.125 - 0.5 + 0.5) * 1 * 2 = 0.25, the arriving one (0.125 - 0.25) * 1 * 2 = -0.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationCurveEvaluateTest,
    ::testing::Values(
        CurveCase{"no keys", AnimationCurve(), 3, 0},
        CurveCase{"one key, before", AnimationCurve({Keyframe(2, 7)}), -5, 7},
        CurveCase{"one key, after", AnimationCurve({Keyframe(2, 7)}), 50, 7},
        CurveCase{"line, middle", AnimationCurve::Linear(0, 0, 10, 1), 5, 0.5f},
        CurveCase{"line, quarter", AnimationCurve::Linear(0, 0, 10, 1), 2.5f, 0.25f},
        CurveCase{"line, before the first key", AnimationCurve::Linear(0, 0, 10, 1), -3, 0},
        CurveCase{"line, after the last key", AnimationCurve::Linear(0, 0, 10, 1), 30, 1},
        CurveCase{"line, on the last key", AnimationCurve::Linear(0, 0, 10, 1), 10, 1},
        // Flat tangents give the smooth step 3t^2 - 2t^3.
        CurveCase{"flat tangents", AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.25f,
                  0.15625f},
        // A leaving slope of 1 on a flat segment adds (t^3 - 2t^2 + t) * slope * width.
        CurveCase{"out tangent", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 0)}), 1, 0.25f},
        CurveCase{"in tangent", AnimationCurve({Keyframe(0, 0), Keyframe(2, 0, 1, 0)}), 1, -0.25f},
        CurveCase{"on an inner key",
                  AnimationCurve({Keyframe(0, 0), Keyframe(1, 5), Keyframe(2, 0)}), 1, 5},
        CurveCase{"second segment",
                  AnimationCurve({Keyframe(0, 0), Keyframe(1, 1, 1, 1), Keyframe(3, 3, 1, 1)}), 2,
                  2},
        CurveCase{"step by infinite out tangent",
                  AnimationCurve({Keyframe(0, 4, 0, kInf), Keyframe(1, 8)}), 0.9f, 4},
        CurveCase{"step by infinite in tangent",
                  AnimationCurve({Keyframe(0, 4), Keyframe(1, 8, kInf, 0)}), 0.5f, 4},
        CurveCase{"constant", AnimationCurve::Constant(0, 5, 2), 3, 2}));

TEST(AnimationCurveTest, NaNReadsTheFirstValue) {
  AnimationCurve curve = AnimationCurve::Linear(0, 1, 1, 2);
  // NaN compares false with every key time, so ordinary range checks do not catch it; the result
  // must still be a key's value, not NaN.
  EXPECT_EQ(curve.Evaluate(std::nanf("")), 1);
}

// AddKey returns the index the new key landed on. Time 1 goes in front of 5 and gets 0; time 3
// goes between them and gets 1.
TEST(AnimationCurveTest, AddKeyKeepsTheKeysInRisingTime) {
  AnimationCurve curve;
  EXPECT_EQ(curve.AddKey(5, 1), 0);
  EXPECT_EQ(curve.AddKey(1, 0), 0);
  EXPECT_EQ(curve.AddKey(3, 2), 1);
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 1);
  EXPECT_EQ(curve.keys()[1].time, 3);
  EXPECT_EQ(curve.keys()[2].time, 5);
  EXPECT_EQ(curve.Evaluate(3), 2);
}

// The smallest type the reader can fill: Fields hands the curve to the visitor under the name it
// has in the data.
struct CurveHolder {
  AnimationCurve curve;
  template <class V>
  void Fields(V& v) {
    v("curve", curve);
  }
};

TEST(AnimationCurveTest, ReadsFromDataInAnyKeyOrder) {
  auto json = nlohmann::json::parse(R"({
    "curve": { "keys": [
      { "time": 10, "value": 1, "inTangent": 0.1, "outTangent": 0.1 },
      { "time": 0, "value": 0, "inTangent": 0.1, "outTangent": 0.1 }
    ] } })");
  CurveHolder holder;
  DataErrors errors;
  JsonReadVisitor reader(json, "test.json", "", nullptr, errors);
  holder.Fields(reader);
  reader.Finish();
  // The message is built only when the check fails, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.Lines().front();
  ASSERT_EQ(holder.curve.length(), 2);
  EXPECT_EQ(holder.curve.keys()[0].time, 0);
  EXPECT_FLOAT_EQ(holder.curve.keys()[1].inTangent, 0.1f);
  // Both slopes are 0.1 and the curve climbs 1 over 10 units, so the segment is a straight line
  // and its middle is 0.5.
  EXPECT_NEAR(holder.curve.Evaluate(5), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace ember
