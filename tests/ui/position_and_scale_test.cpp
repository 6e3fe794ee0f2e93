// The states of a transition: the three blends, what a blend keeps of its own, reading an
// element's look, and the authoring buttons (the action form and the by-name form).
#include "ui/position_and_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/canvas_group.h"
#include "platform/controls/rect_transform.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"

namespace ember {
namespace {

// Exercises the PositionAndScale value on its own. From and To build two fixed ends for the blend
// tests, which compare each blended field with a value worked out by hand. The look test builds
// states from the transforms of live objects, and the button test invokes a state's two authoring
// actions and reads the flags they raise.
PositionAndScale From() {
  PositionAndScale s;
  s.Position = {0, 10, -2};
  s.Scale = 1;
  s.Alpha = 0;
  return s;
}
PositionAndScale To() {
  PositionAndScale s;
  s.Name = "Leave";
  s.Position = {100, 30, 2};
  s.Scale = 3;
  s.Alpha = 1;
  s.Delay = 0.4f;
  s.Duration = 2;
  return s;
}

TEST(PositionAndScaleBlend, EachCurveAtAQuarterAndAtHalf) {
  using Blend = PositionAndScale (*)(const PositionAndScale*, const PositionAndScale*, float);
  struct Case {
    const char* name;
    Blend blend;
    float atQuarter, atHalf;
  };
  // With t the time, the expected fractions are t, 2t² up to half-way, and 1 - (1 - t)². At t =
  // 0.25 they give 0.25, 0.125 and 0.4375.
  const Case cases[] = {{"Lerp", &PositionAndScale::Lerp, 0.25f, 0.5f},
                        {"QuadInOutLerp", &PositionAndScale::QuadInOutLerp, 0.125f, 0.5f},
                        {"QuadOutLerp", &PositionAndScale::QuadOutLerp, 0.4375f, 0.75f}};
  const PositionAndScale a = From(), b = To();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto [t, u] : {std::pair{0.25f, c.atQuarter}, std::pair{0.5f, c.atHalf}}) {
      PositionAndScale v = c.blend(&a, &b, t);
      // For u = 0.125 the four fields come to 12.5, 12.5, 1.25 and 0.125.
      EXPECT_FLOAT_EQ(v.Position.x, 100 * u);
      EXPECT_FLOAT_EQ(v.Position.y, 10 + 20 * u);
      EXPECT_FLOAT_EQ(v.Scale, 1 + 2 * u);
      EXPECT_FLOAT_EQ(v.Alpha, u);
    }
  }
}

TEST(PositionAndScaleBlend, KeepsItsOwnNameDelayAndDurationAndClampsTheTime) {
  const PositionAndScale a = From(), b = To();
  PositionAndScale v = PositionAndScale::Lerp(&a, &b, 1.5f);
  // The target has the name "Leave", delay 0.4 and duration 2, so these defaults show that none of
  // the three is taken over from an end.
  EXPECT_EQ(v.Name, "Name");
  EXPECT_EQ(v.Delay, 0);
  EXPECT_EQ(v.Duration, 0);
  // A time of 1.5 counts as 1; without the clamp x would be 150.
  EXPECT_EQ(v.Position, b.Position);
  EXPECT_EQ(PositionAndScale::Lerp(&a, &b, -1).Position, a.Position);
  EXPECT_EQ(v.Scale3(), (Vector3{3, 3, 3}));
}

TEST(PositionAndScaleBlend, AMissingEndGivesTheDefaultState) {
  const PositionAndScale b = To();
  for (PositionAndScale v :
       {PositionAndScale::Lerp(nullptr, &b, 0.5f), PositionAndScale::Lerp(&b, nullptr, 0.5f)}) {
    EXPECT_EQ(v.Name, "Name");
    // The end that is present is not used either: its position {100, 30, 2} does not come through.
    EXPECT_EQ(v.Position, Vector3::zero());
    EXPECT_EQ(v.Scale, 1);
    EXPECT_EQ(v.Alpha, 1);
  }
}

TEST(PositionAndScaleLook, ReadsAnElementsPresentLook) {
  Engine engine;
  GameObject* plain = GameObject::Create("Prop");
  plain->transform().SetLocalPosition({1, 2, 3});
  plain->transform().SetLocalScale({0.5f, 2, 1});
  PositionAndScale look(plain->transform());
  EXPECT_EQ(look.Position, (Vector3{1, 2, 3}));
  // A state holds a single scale number, so an uneven scale of {0.5, 2, 1} is read by its x alone.
  EXPECT_EQ(look.Scale, 0.5f);
  EXPECT_EQ(look.Alpha, 1);
  EXPECT_EQ(look.Name, "Name");

  GameObject* element = GameObject::Create("Button");
  element->transform().SetLocalPosition({1, 2, 3});
  element->AddComponent<RectTransform>()->anchoredPosition = {40, -20};
  element->AddComponent<CanvasGroup>()->alpha = 0.25f;
  PositionAndScale ui(element->transform());
  // With a RectTransform, x and y come from the anchored position, and the local z of 3 is not
  // picked up.
  EXPECT_EQ(ui.Position, (Vector3{40, -20, 0}));
  EXPECT_EQ(ui.Alpha, 0.25f);
}

TEST(PositionAndScaleButtons, SaveAndLoadRaiseTheirFlagsOnTheStateGiven) {
  PositionAndScale original;
  PositionAndScale copy = original;  // a copied state's buttons act on the state they are given
  copy.saveCurrentState.Invoke(copy);
  EXPECT_TRUE(copy.Save);
  EXPECT_FALSE(copy.Load);
  // Had the copied action stayed bound to the state it was copied from, this flag would be up.
  EXPECT_FALSE(original.Save);
  original.loadThisState.Invoke(original);
  EXPECT_TRUE(original.Load);
}

}  // namespace
}  // namespace ember
