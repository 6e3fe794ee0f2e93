// The camera's screen, viewport and world conversions. Screen points are pixels from the top
// left, y down.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace ember {
namespace {

// Checks an orthographic camera's coordinate conversions and the choice of the main camera. Make
// builds a tagged camera at a given place, and GoogleTest constructs a new fixture for each test,
// so each starts with its own Engine. Results go through ExpectNear, which allows for float
// rounding.
class CameraTest : public ::testing::Test {
 protected:
  Camera* Make(Vector3 pos, float size) {
    GameObject* go = GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<Camera>();
    c->orthographicSize = size;
    return c;
  }
  Engine engine;
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, ScreenPointsMapToTheVisibleWorldBox) {
  Camera* cam = Make({10, 2, -10}, 4.5f);  // 9 units high, 16 wide at 16:9
  struct Case {
    Vector3 screen, world;
  };
  // The view reaches 8 units sideways and 4.5 up and down from the camera. Screen y 0 is therefore
  // world y 2 + 4.5 = 6.5, since the two y axes run opposite ways.
  const Case cases[] = {
      {{640, 360, 0}, {10, 2, -10}},       // the middle is the camera
      {{0, 0, 0}, {2, 6.5f, -10}},         // top left
      {{1280, 720, 0}, {18, -2.5f, -10}},  // bottom right
      {{1280, 0, 10}, {18, 6.5f, 0}},      // z is the distance in front of the camera
  };
  for (const auto& c : cases) {
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
  }
  EXPECT_NEAR(cam->unitsPerPixel(), 9.f / 720.f, 1e-6f);
  EXPECT_NEAR(cam->aspect(), 16.f / 9.f, 1e-5f);
}

TEST_F(CameraTest, TheScreenWidthInWorldUnitsFollowsTheWindow) {
  Camera* cam = Make({0, 0, -10}, 4.5f);
  auto width = [&] {
    return cam->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 0}).x -
           cam->ScreenToWorldPoint({0, 0, 0}).x;
  };
  EXPECT_NEAR(width(), 16, 1e-3f);
  // The height stays 9 units, so a square window shows 9 * 720 / 720 = 9 across.
  Screen::SetSize(720, 720);
  EXPECT_NEAR(width(), 9, 1e-3f);
}

TEST_F(CameraTest, AViewportRectMovesTheConversionIntoItsPart) {
  Camera* cam = Make({0, 0, -10}, 1);
  cam->rect = Rect{0.5f, 0, 0.5f, 0.5f};  // the bottom-right quarter
  Rect px = cam->pixelRect();
  // The rect counts y from the bottom, pixels from the top: the top edge is (1 - 0 - 0.5) * 720 =
  // 360.
  EXPECT_EQ(px, (Rect{640, 360, 640, 360}));
  ExpectNear(cam->ScreenToWorldPoint({960, 540, 0}), {0, 0, -10});
  ExpectNear(cam->WorldToViewportPoint({0, 1, -10}), {0.5f, 1, 0});
  ExpectNear(cam->ViewportToWorldPoint({1, 0, 0}), {16.f / 9.f, -1, -10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Camera* untagged = Make({0, 0, 0}, 1);
  untagged->gameObject()->tag = "Untagged";
  Camera* off = Make({0, 0, 0}, 1);
  off->SetEnabled(false);
  Camera* main = Make({0, 0, 0}, 1);
  EXPECT_EQ(Camera::main(), main);
  // The untagged camera is counted, the disabled one is not.
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  main->gameObject()->SetActive(false);
  // Neither the enabled untagged camera nor the disabled tagged one steps in.
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace ember
