// The game camera: where it stands after a restart, lane and free markers passed by its
// collider, and the quality names applied to every active camera.
#include "world/game_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/post_process_layer.h"
#include "player/player.h"
#include "world/lane_markers.h"

namespace ember {
namespace {

class GameCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetInputSource(&input);
    GameSession::Instance().SetState(GameState::Uninitialized);
    level = GameObject::Create("Level")->AddComponent<Level>();
  }
  void TearDown() override { GameSession::Instance().SetState(GameState::Uninitialized); }

  // A floating flame at `at`, built before it wakes like a scene builds it.
  Player* MakeFlame(Vector2 at) {
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    go->tag = "Player";
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    auto* flame = go->AddComponent<Player>();
    flame->body = body;
    go->SetActive(true);
    return flame;
  }

  // The scene's camera object: camera, kinematic body, a small box and the tag "MainCamera".
  GameCamera* MakeGameCamera(Player* flame, float offset = 0.3f, float yOffset = 0.68f,
                             const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetActive(false);
    go->tag = tag;
    go->AddComponent<Camera>();
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    auto* camera = go->AddComponent<GameCamera>();
    camera->player = flame->body;
    camera->offset = offset;
    camera->yOffsetFromChunkMiddle = yOffset;
    go->SetActive(true);
    return camera;
  }

  // A static trigger marker at `at`.
  template <class Marker>
  Marker* MakeMarker(const char* name, Vector2 at) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    return go->AddComponent<Marker>();
  }

  // Runs past the first restart's second stage, which puts every body recorded before the
  // first frame (the flame's and the camera's too) back where it stood.
  void Settle() { engine.RunFrames(30); }

  Engine engine;
  ScriptedInput input;
  Level* level = nullptr;
};

// 16:9 screen at orthographic size 4.5: 16 world units across.
constexpr float kScreenWidth = 16;

TEST_F(GameCameraTest, RestartJumpsToTheFlameInLaneModeWithBothSpringsAtRest) {
  Player* flame = MakeFlame({3, 2});
  GameCamera* camera = MakeGameCamera(flame);
  Settle();
  camera->LaneCameraStart(4);  // a lane entered before the restart is forgotten
  flame->body->SetPosition({7, -1});
  engine.RunFrames(3);  // the camera lags behind on its springs

  LogCapture log;
  level->Restart();
  EXPECT_EQ(log.lines(LogLevel::Info).back(), "OnRestart GameCamera");
  EXPECT_EQ(camera->ScreenWidthInWorldUnits, kScreenWidth);
  // The flame went back to its start point first (it subscribed before the camera).
  const Vector3 at = camera->transform().position();
  EXPECT_FLOAT_EQ(at.x, 3 + kScreenWidth * (0.5f - 0.3f));
  EXPECT_FLOAT_EQ(at.y, 0.68f);
  EXPECT_EQ(camera->CurrentLaneY(), 0);
  EXPECT_EQ(camera->SpringX().velocity, 0);
  EXPECT_EQ(camera->SpringY().velocity, 0);
  EXPECT_EQ(camera->SpringX().current, 3);
  EXPECT_FLOAT_EQ(camera->StartTime(), Time::time());

  engine.RunFrames(5);  // at rest: the follow steps keep it there
  EXPECT_FLOAT_EQ(camera->transform().position().x, at.x);
  EXPECT_FLOAT_EQ(camera->transform().position().y, at.y);
}

TEST_F(GameCameraTest, RestartInFreeModeStaysFreeAtTheFlamesHeight) {
  Player* flame = MakeFlame({3, 2});
  GameCamera* camera = MakeGameCamera(flame, 0.5f);
  Settle();
  camera->FreeCameraStart();
  camera->ScreenWidthInWorldUnits = 0;
  level->Restart();
  EXPECT_TRUE(camera->IsFreeCamera());
  EXPECT_EQ(camera->ScreenWidthInWorldUnits, kScreenWidth);  // measured even when unused
  // With the flame centred the camera's x is the spring's own.
  EXPECT_FLOAT_EQ(camera->transform().position().x, camera->SpringX().current);
  EXPECT_FLOAT_EQ(camera->transform().position().x, 3);
  EXPECT_FLOAT_EQ(camera->transform().position().y, 2);
}

TEST_F(GameCameraTest, FollowsTheFlameOnSpringsInPhysicsSteps) {
  Player* flame = MakeFlame({0, 0});
  GameCamera* camera = MakeGameCamera(flame, 0.5f, 0);
  Settle();
  flame->body->SetPosition({4, 3});
  engine.RunFrames(1);
  const float x1 = camera->transform().position().x;
  EXPECT_GT(x1, 0);
  EXPECT_LT(x1, 4);
  EXPECT_EQ(camera->transform().position().y, 0);  // lane mode holds the lane's height
  engine.RunFrames(150);
  EXPECT_NEAR(camera->transform().position().x, 4, 1e-3f);
  EXPECT_NEAR(camera->transform().position().y, 0, 1e-6f);
}

TEST_F(GameCameraTest, MarkersPassedByTheCameraSwitchTheModeAndAnnounceLanes) {
  Player* flame = MakeFlame({0, 0});
  GameCamera* camera = MakeGameCamera(flame, 0.5f, 0);
  MakeMarker<FreeCameraStart>("Free", {3, 0});
  MakeMarker<LaneCameraStart>("LaneA", {6, 0.25f});
  MakeMarker<LaneCameraStart>("LaneB", {9, 0.25f});  // the same height again
  std::vector<float> announced;
  Subscription lanes = camera->OnEnterLane.Subscribe([&](float y) { announced.push_back(y); });
  Settle();

  flame->body->SetPosition({4, 0});
  engine.RunFrames(40);
  EXPECT_TRUE(camera->IsFreeCamera());
  EXPECT_TRUE(announced.empty());

  flame->body->SetPosition({7, 0});
  engine.RunFrames(40);
  EXPECT_FALSE(camera->IsFreeCamera());
  EXPECT_EQ(camera->CurrentLaneY(), 0.25f);
  EXPECT_EQ(announced, std::vector<float>{0.25f});

  flame->body->SetPosition({10, 0});
  engine.RunFrames(40);
  EXPECT_EQ(announced, (std::vector<float>{0.25f, 0.25f}));
}

TEST_F(GameCameraTest, ColliderWithoutTheMainCameraTagChangesNothing) {
  Player* flame = MakeFlame({0, 0});
  GameCamera* camera = MakeGameCamera(flame, 0.5f, 0, "Untagged");
  Settle();
  camera->FreeCameraStart();
  int announced = 0;
  Subscription lanes = camera->OnEnterLane.Subscribe([&](float) { ++announced; });
  auto* lane = MakeMarker<LaneCameraStart>("Lane", {0, 2});
  auto* free = MakeMarker<FreeCameraStart>("Free", {0, 2});
  Collider2D& box = *camera->gameObject()->GetComponent<BoxCollider2D>();

  lane->OnTriggerEnter2D(box);
  EXPECT_TRUE(camera->IsFreeCamera());
  EXPECT_EQ(camera->CurrentLaneY(), 0);
  EXPECT_EQ(announced, 0);

  camera->LaneCameraStart(1);
  free->OnTriggerEnter2D(box);
  EXPECT_FALSE(camera->IsFreeCamera());

  camera->gameObject()->tag = "MainCamera";  // the same collider, tagged, is heard
  lane->OnTriggerEnter2D(box);
  EXPECT_EQ(camera->CurrentLaneY(), 2);
  EXPECT_EQ(announced, 2);
}

// ---- quality ------------------------------------------------------------------------------

struct CameraLook {
  bool hdr;
  RenderingPath path;
  bool postProcessing;
};

struct QualityCase {
  const char* quality;
  CameraLook before;
  CameraLook after;
};

class GameCameraQualityTest : public ::testing::TestWithParam<QualityCase> {
 protected:
  void SetUp() override { PlayerPrefs::DeleteAll(); }
  void TearDown() override { PlayerPrefs::DeleteAll(); }

  static Camera* MakeCamera(const char* name, bool withPostProcessing, CameraLook look) {
    GameObject* go = GameObject::Create(name);
    auto* cam = go->AddComponent<Camera>();
    cam->allowHDR = look.hdr;
    cam->renderingPath = look.path;
    if (withPostProcessing) go->AddComponent<PostProcessLayer>()->SetEnabled(look.postProcessing);
    return cam;
  }
  static void ExpectLook(const Camera& cam, CameraLook look) {
    EXPECT_EQ(cam.allowHDR, look.hdr) << cam.gameObject()->name;
    EXPECT_EQ(cam.renderingPath, look.path) << cam.gameObject()->name;
    if (auto* layer = cam.gameObject()->GetComponent<PostProcessLayer>()) {
      EXPECT_EQ(layer->enabled(), look.postProcessing) << cam.gameObject()->name;
    }
  }

  Engine engine;
};

TEST_P(GameCameraQualityTest, NameSetsEveryActiveCamera) {
  const QualityCase& c = GetParam();
  Camera* main = MakeCamera("Main", true, c.before);
  Camera* plain = MakeCamera("Plain", false, c.before);
  Camera* off = MakeCamera("Off", true, c.before);
  off->gameObject()->SetActive(false);
  PlayerPrefs::SetString("quality", c.quality);

  GameCamera::OnQualityChanged();
  ExpectLook(*main, c.after);
  // Without a post-processing layer only the first two settings apply.
  ExpectLook(*plain, c.after);
  ExpectLook(*off, c.before);
}

constexpr CameraLook kPlain{false, RenderingPath::Forward, false};
constexpr CameraLook kRich{true, RenderingPath::DeferredShading, true};
constexpr CameraLook kMixed{false, RenderingPath::DeferredShading, false};

INSTANTIATE_TEST_SUITE_P(
    Names, GameCameraQualityTest,
    ::testing::Values(QualityCase{"Ultra", kPlain, kRich},
                      QualityCase{"Medium", kMixed, {true, RenderingPath::Forward, true}},
                      QualityCase{"Low", kRich, kPlain},
                      // Names are compared exactly; anything else leaves the cameras alone.
                      QualityCase{"low", kRich, kRich}, QualityCase{"Extreme", kPlain, kPlain}));

TEST_F(GameCameraQualityTest, CreationAppliesTheStoredQualityDefaultUltra) {
  Camera* other = MakeCamera("Other", true, kPlain);
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->SetActive(false);
  Camera* own = go->AddComponent<Camera>();
  own->allowHDR = false;
  go->AddComponent<GameCamera>();
  go->SetActive(true);
  ExpectLook(*other, kRich);
  EXPECT_TRUE(own->allowHDR);
  EXPECT_EQ(own->renderingPath, RenderingPath::DeferredShading);
}

}  // namespace
}  // namespace ember
