// Background dressing: parallax layers (travel, wrap, right limit, sorting side), drifting
// objects, repeating pieces that keep out of non-blocking areas, and variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "world/non_blocking_area.h"
#include "world/parallax.h"
#include "world/parallax_object.h"
#include "world/repeating_background.h"
#include "world/variant.h"

namespace ember {
namespace {

// Moves a camera to chosen points, runs a frame at each and compares where the background pieces
// end up. The pieces react only when a frame runs, and some results depend on where the camera was
// before, so the order of CameraAt calls matters. Repeating pieces also need a level that names
// the layer of the areas they avoid. Variants need no camera: they are driven by their slider or
// by being enabled.
class BackgroundsTest : public ::testing::Test {
 protected:
  // Done in the constructor, not in SetUp, so RepeatingBackgroundTest can have its own SetUp and
  // still get the camera.
  BackgroundsTest() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    camera = go->AddComponent<Camera>();
  }

  void CameraAt(float x, float y = 0) {
    // The camera is moved before the frame runs, so that same frame already sees the new position.
    camera->transform().SetPosition({x, y});
    engine.RunFrames(1);
  }

  // A layer at local height `y` and depth 2 with one sprite under it.
  Parallax* MakeLayer(float y = 0) {
    GameObject* go = GameObject::Create("Layer");
    go->transform().SetPosition({0, y, 2});
    GameObject* picture = GameObject::Create("Picture");
    picture->transform().SetParent(&go->transform(), false);
    picture->AddComponent<SpriteRenderer>();
    // Added last, when the picture is already in place under the layer.
    return go->AddComponent<Parallax>();
  }
  static const std::string& SortingOf(const Parallax& layer) {
    return layer.transform()
        .GetChild(0)
        ->gameObject()
        ->GetComponent<SpriteRenderer>()
        ->sortingLayerName();
  }

  Engine engine;
  Camera* camera = nullptr;
};

// ---- parallax -----------------------------------------------------------------------------

TEST_F(BackgroundsTest, LayerAtItsSectionStartDrawsInFrontThenFarAway) {
  Parallax* layer = MakeLayer();
  layer->LimitLeft = true;
  layer->Left = 100;
  CameraAt(100);
  // The layer starts 1.5 widths of 10 ahead of Left, at 115.
  EXPECT_FLOAT_EQ(layer->transform().position().x, 100 + 1.5f * 10);
  EXPECT_TRUE(layer->IsInfront);
  EXPECT_EQ(SortingOf(*layer), "Background");
  // The change of side comes when the camera is 30 past Left, with the bound included: 129.9 is
  // still in front, 130 is not.
  CameraAt(129.9f);
  EXPECT_EQ(SortingOf(*layer), "Background");
  CameraAt(130);
  EXPECT_FALSE(layer->IsInfront);
  EXPECT_EQ(SortingOf(*layer), "FarFarAway");
  // The camera travelled 30 and the layer a fifth of it, 6. That gives 115 + 6 = 121, and one wrap
  // of 10 brings it to 131.
  EXPECT_FLOAT_EQ(layer->transform().position().x, 131);
}

TEST_F(BackgroundsTest, LayerFirstSeenFarAwayKeepsItsAuthoredSorting) {
  Parallax* layer = MakeLayer();
  layer->transform().GetChild(0)->gameObject()->GetComponent<SpriteRenderer>()->SetSortingLayerName(
      "Foreground");
  // At 50 the layer is never in front, so there is no change of side and nothing overwrites the
  // sorting set above.
  CameraAt(50);
  EXPECT_EQ(SortingOf(*layer), "Foreground");
}

struct TravelCase {
  bool sky;
  float cameraX;
  float x;
};

class ParallaxTravelTest : public BackgroundsTest,
                           public ::testing::WithParamInterface<TravelCase> {};

TEST_P(ParallaxTravelTest, MovesWithAFractionOfTheCameraAndWrapsByWholeWidths) {
  const TravelCase& c = GetParam();
  Parallax* layer = MakeLayer(2);
  layer->isSky = c.sky;
  CameraAt(c.cameraX, 3);
  const Vector3 at = layer->transform().position();
  // Expected x is 15 plus the travelled fraction plus whole widths of 10.
  EXPECT_NEAR(at.x, c.x, 1e-4f);
  EXPECT_FLOAT_EQ(at.y, 3 + 2);  // a fixed height on screen
  EXPECT_EQ(at.z, 2);
  // Once wrapping it stays within half a width of the camera.
  if (std::fabs(c.cameraX) > 25) {
    // Half a width is 5, and the camera at 100 reaches exactly that (95), so the small extra only
    // absorbs rounding.
    EXPECT_LE(std::fabs(at.x - c.cameraX), 5.0001f);
  }
}

// For the camera at 104 the travel is 0.2 * 104 = 20.8, so the layer would stand at 35.8; seven
// widths bring it to 105.8, within 5 of the camera. The sky case travels 0.4 * 10 = 4 and does not
// wrap.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallaxTravelTest,
    ::testing::Values(TravelCase{false, 0, 15},    // 1.5 widths ahead of its start
                      TravelCase{false, 20, 19},   // travelled 4 (< half a width): no wrap
                      TravelCase{false, 25, 20},   // exactly half a width: still no wrap
                      TravelCase{false, 30, 31},   // travelled 6: wrapped near the camera
                      TravelCase{false, 100, 95},  // travelled 20: at the wrap's left end
                      TravelCase{false, 104, 105.8f},
                      TravelCase{true, 10, 19}));  // the sky moves at 0.4

struct RightLimitCase {
  float right;
  float x;
  int overflowTimes;
};

class ParallaxRightLimitTest : public BackgroundsTest,
                               public ::testing::WithParamInterface<RightLimitCase> {};

TEST_P(ParallaxRightLimitTest, TakesOffWholeWidthsPastTheRightLimit) {
  const RightLimitCase& c = GetParam();
  Parallax* layer = MakeLayer();
  // -1 is a value no real count can have, so it tells "limit not passed" from "passed by less than
  // a width", which writes 0.
  layer->overflowTimes = -1;  // untouched when the limit is not passed
  layer->LimitRight = true;
  layer->Right = c.right;
  CameraAt(0);  // the layer stands at 15, its right end at 25
  EXPECT_FLOAT_EQ(layer->transform().position().x, c.x);
  EXPECT_EQ(layer->overflowTimes, c.overflowTimes);
}

// The excess is 25 minus the limit, and only full tens are taken off. A limit of 16 leaves 9, so
// nothing moves; 4 leaves 21, so two widths go and x = 15 - 20 = -5. A limit equal to the right
// end does not count as passed.
INSTANTIATE_TEST_SUITE_P(Cases, ParallaxRightLimitTest,
                         ::testing::Values(RightLimitCase{26, 15, -1}, RightLimitCase{25, 15, -1},
                                           RightLimitCase{16, 15, 0},  // less than one width
                                           RightLimitCase{15, 5, 1},   // exactly one width
                                           RightLimitCase{4, -5, 2}));

TEST_F(BackgroundsTest, ParallaxObjectDriftsByATenthOfTheCamerasTravel) {
  GameObject* go = GameObject::Create("Lamp");
  go->transform().SetPosition({10, 2, 1});
  go->AddComponent<ParallaxObject>();
  CameraAt(30);
  // Travel is measured from the object's own place, not from the world origin: 10 + (30 - 10) / 10
  // = 12, and with the camera at 0 it is 10 - 1 = 9. Height and depth stay as authored.
  EXPECT_EQ(go->transform().position(), (Vector3{12, 2, 1}));
  CameraAt(0);
  EXPECT_EQ(go->transform().position(), (Vector3{9, 2, 1}));
}

// ---- repeating pieces ---------------------------------------------------------------------

class RepeatingBackgroundTest : public BackgroundsTest {
 protected:
  void SetUp() override {
    engine.SetInputSource(&input);
    // The session is a singleton shared by all tests, so its state is reset here and again in
    // TearDown.
    GameSession::Instance().SetState(GameState::Uninitialized);
    level = GameObject::Create("Level")->AddComponent<Level>();
    // A bit mask, not a layer number; it has to match the layer MakeArea puts its objects on.
    level->NonBlockingAreaLayer = 1 << kAreaLayer;
  }
  void TearDown() override { GameSession::Instance().SetState(GameState::Uninitialized); }

  // The second of three copies 10 apart, at height 2 and depth 3, with an optional box.
  RepeatingBackground* MakePiece(bool withBox, bool trigger, float scale = 1) {
    GameObject* go = GameObject::Create("Pillar");
    // Kept inactive until the box and the fields are set, because the piece works out whether it
    // blocks, and its world box, as soon as it becomes active.
    go->SetActive(false);
    go->transform().SetPosition({0, 2, 3});
    go->transform().SetLocalScale({scale, scale, 1});
    if (withBox) {
      auto* box = go->AddComponent<BoxCollider2D>();
      box->SetSize({1, 1});
      box->SetOffset({0.5f, 0});
      box->SetIsTrigger(trigger);
    }
    auto* piece = go->AddComponent<RepeatingBackground>();
    // Three copies 10 apart repeat every 30, and the copy with index 1 stands at 10, so its places
    // are 10 + 30k: 10, 40, 70, 100.
    piece->offset = 10;
    piece->count = 3;
    piece->indexOffset = 1;
    go->SetActive(true);
    return piece;
  }

  void MakeArea(float x) {
    GameObject* go = GameObject::Create("Doorway");
    go->layer = kAreaLayer;
    go->transform().SetPosition({x, 2});
    auto* box = go->AddComponent<BoxCollider2D>();
    // Centred on x and on the pieces' height of 2, so an area at 40 covers 38 to 42.
    box->SetSize({4, 4});
    box->SetIsTrigger(true);
    go->AddComponent<NonBlockingArea>();
  }

  static constexpr int kAreaLayer = 8;
  ScriptedInput input;
  Level* level = nullptr;
};

TEST_F(RepeatingBackgroundTest, JumpsToTheNearestOfItsRepeatPlaces) {
  RepeatingBackground* piece = MakePiece(false, false);
  struct Case {
    float cameraX;
    float x;
  };
  // The bounds lie half-way between two places, and a tie goes to the right. At 24 the place 10 is
  // 14 away and 40 is 16 away, so the piece stays; at 25 both are 15 away and it jumps. -5 and 85
  // are ties of the same kind.
  for (Case c : {Case{0, 10}, Case{-5, 10}, Case{24, 10}, Case{25, 40}, Case{50, 40}, Case{60, 70},
                 Case{84, 70}, Case{85, 100}}) {
    CameraAt(c.cameraX);
    EXPECT_EQ(piece->transform().position(), (Vector3{c.x, 2, 3})) << "camera " << c.cameraX;
  }
}

TEST_F(RepeatingBackgroundTest, SolidPieceKeepsOutOfNonBlockingAreas) {
  MakeArea(40);
  RepeatingBackground* solid = MakePiece(true, false, 2);
  EXPECT_TRUE(solid->isBlocking);
  // The scale of 2 doubles both the size of 1 and the offset of 0.5.
  EXPECT_EQ(solid->boxWorldSize, (Vector2{2, 2}));
  EXPECT_EQ(solid->boxWorldOffset, (Vector2{1, 0}));
  RepeatingBackground* free = MakePiece(true, true);  // a trigger is not solid
  EXPECT_FALSE(free->isBlocking);
  RepeatingBackground* kept = MakePiece(false, false);
  // No box here, so this flag alone is what keeps the piece out of the doorway.
  kept->allowedInBlockedOffAreas = false;

  CameraAt(0);
  EXPECT_EQ(solid->pos.x, 10);
  // At 40 the solid box would span 40 to 42, inside the doorway. The move is refused and the piece
  // keeps its old place; it does not look for another one.
  CameraAt(25);  // the next place, 40, lies in the doorway
  EXPECT_EQ(solid->transform().position().x, 10);
  EXPECT_EQ(kept->transform().position().x, 10);
  EXPECT_EQ(free->transform().position().x, 40);
  CameraAt(60);  // past the doorway it goes on
  // From 10 it goes straight to 70: the refused place is skipped and does not hold the piece back
  // later.
  EXPECT_EQ(solid->transform().position(), (Vector3{70, 2, 3}));
}

// ---- variants -----------------------------------------------------------------------------

class VariantTest : public ::testing::Test {
 protected:
  Variant* MakeVariant(int children) {
    GameObject* go = GameObject::Create("Desk");
    // Inactive, so no random choice is made until a test enables the object.
    go->SetActive(false);
    for (int i = 0; i < children; ++i) {
      GameObject* child = GameObject::Create("Look" + std::to_string(i));
      child->transform().SetParent(&go->transform(), false);
    }
    return go->AddComponent<Variant>();
  }
  static std::vector<bool> Shown(const Variant& v) {
    std::vector<bool> out;
    for (Transform* child : v.transform().children())
      out.push_back(child->gameObject()->activeSelf());
    return out;
  }
  Engine engine;
};

TEST_F(VariantTest, SliderChoosesTheChild) {
  Variant* v = MakeVariant(3);
  struct Case {
    float slider;
    std::vector<bool> shown;
  };
  // The index is the slider times 3, rounded down: 0.33 gives 0.99 and child 0, 0.34 gives 1.02
  // and child 1. A slider of 1 would give 3, one past the end, and is held to the last child.
  for (const Case& c : {Case{0, {true, false, false}}, Case{0.33f, {true, false, false}},
                        Case{0.34f, {false, true, false}}, Case{0.99f, {false, false, true}},
                        Case{1, {false, false, true}}}) {
    v->Slider = c.slider;
    v->ActivateChild();
    EXPECT_EQ(Shown(*v), c.shown) << "slider " << c.slider;
  }
}

TEST_F(VariantTest, LaterChoicesTouchOnlyTheOldAndTheNewChild) {
  Variant* v = MakeVariant(3);
  v->Slider = 0;
  v->ActivateChild();
  v->transform().GetChild(2)->gameObject()->SetActive(true);  // switched on by someone else
  v->Slider = 0.5f;
  v->ActivateChild();
  // 0.5 * 3 = 1.5 picks child 1. Child 0, the old choice, goes off, while child 2 keeps the state
  // it was given from outside.
  EXPECT_EQ(Shown(*v), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(v->currentActiveChild, 1);
}

TEST_F(VariantTest, EnablingShowsOneRandomChild) {
  // A fixed seed makes the choices below the same on every run.
  Random::InitState(3);
  Variant* v = MakeVariant(4);
  v->gameObject()->SetActive(true);
  std::vector<bool> expected(4, false);
  // Enabling writes the random value into Slider, so the expected child is worked out from it with
  // the same rounding down.
  expected[static_cast<std::size_t>(std::floor(v->Slider * 4))] = true;
  EXPECT_EQ(Shown(*v), expected);

  // Each enabling chooses again; over a few the choice changes.
  std::vector<int> chosen;
  for (int i = 0; i < 8; ++i) {
    v->gameObject()->SetActive(false);
    v->gameObject()->SetActive(true);
    int count = 0;
    for (bool shown : Shown(*v)) count += shown ? 1 : 0;
    EXPECT_EQ(count, 1);
    chosen.push_back(v->currentActiveChild);
  }
  // A count of 8 would mean every choice equalled the first; anything less proves that at least
  // one differed.
  EXPECT_NE(std::count(chosen.begin(), chosen.end(), chosen.front()), 8);
}

TEST_F(VariantTest, NoChildrenNothingHappens) {
  Variant* v = MakeVariant(0);
  v->gameObject()->SetActive(true);
  // With nothing to choose, the index keeps its "none yet" value of -1.
  EXPECT_EQ(v->currentActiveChild, -1);
}

}  // namespace
}  // namespace ember
