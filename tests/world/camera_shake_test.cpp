// The camera's shake on a blast: how strong by distance, how it dies away, the setting that
// switches it off, and that it only ever moves the drawn picture, never the camera.
#include "world/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fire/bomb.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "player/player.h"
#include "world/game_camera.h"

namespace ember {
namespace {

// Checks the shake in two layers. The plain tests drive a CameraShake directly with made-up times,
// so kick, strength and offset can be compared without an engine. The fixture tests send a blast
// through the static Bomb::Exploded event, run engine frames and read the result from the camera's
// viewOffset. Preferences and the game session outlive a single test, so the fixture resets both
// before and after each one.
struct DistanceCase {
  float distance;
  float strength;  // right after the blast, Range 14
};

TEST(CameraShakeTest, ABlastShakesByHowCloseItIs) {
  // Strength falls linearly, 1 - distance / 14: at 3.5 that is 1 - 0.25 = 0.75. Beyond the range
  // it stays at 0 and does not go negative, hence the case at 40.
  const DistanceCase cases[] = {{0, 1}, {3.5f, 0.75f}, {7, 0.5f}, {14, 0}, {40, 0}};
  for (const DistanceCase& c : cases) {
    CameraShake shake;
    shake.Kick(c.distance, 2);
    EXPECT_NEAR(shake.StrengthAt(2), c.strength, 1e-6f) << c.distance;
    if (c.strength == 0) {
      EXPECT_EQ(shake.OffsetAt(2.05f), Vector2{}) << c.distance;
    }
  }
}

TEST(CameraShakeTest, ItDiesAwayWithinItsSecondsAndNeverBeyondItsStrength) {
  CameraShake shake;
  shake.Kick(0, 1);
  // Starts above the full strength of 1, so the first comparison holds.
  float last = 2;
  bool moved = false;
  for (float t = 1; t < 1 + shake.Seconds; t += 0.01f) {
    const float strength = shake.StrengthAt(t);
    EXPECT_LE(strength, last) << t;
    last = strength;
    const Vector2 offset = shake.OffsetAt(t);
    // The bound is the square of the strength: at 0.5 an axis may move by at most a quarter of
    // MaxOffset. The small addition allows for float rounding.
    EXPECT_LE(std::fabs(offset.x), shake.MaxOffset * strength * strength + 1e-6f) << t;
    EXPECT_LE(std::fabs(offset.y), shake.MaxOffset * strength * strength + 1e-6f) << t;
    // An offset stuck at zero would meet both bounds, so at least one sample must show real
    // movement.
    moved = moved || offset.magnitude() > 0.05f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(shake.StrengthAt(1 + shake.Seconds), 0);
  EXPECT_EQ(shake.OffsetAt(1 + shake.Seconds + 0.2f), Vector2{});
}

TEST(CameraShakeTest, BlastsInQuickSuccessionAddUpToFullStrengthAtMost) {
  CameraShake shake;
  shake.Kick(7, 0);  // 0.5
  shake.Kick(7, 0);  // 1
  EXPECT_FLOAT_EQ(shake.StrengthAt(0), 1);
  // Already at 1, another full kick would give 2 without the cap.
  shake.Kick(0, 0);
  EXPECT_FLOAT_EQ(shake.StrengthAt(0), 1);
  shake.Reset();
  EXPECT_EQ(shake.StrengthAt(0), 0);
}

// A still flame and the game camera following it; blasts are told through Bomb::Exploded.
class GameCameraShakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    GameSession::Instance().SetState(GameState::Uninitialized);
    GameObject::Create("Level")->AddComponent<Level>();
    GameObject* flameObject = GameObject::Create("Player");
    // Kept inactive until the body is assigned, so that the player wakes fully wired.
    flameObject->SetActive(false);
    flameObject->tag = "Player";
    auto* body = flameObject->AddComponent<Rigidbody2D>();
    // Without gravity the flame stays put, so any camera movement would have to come from the
    // blast.
    body->SetGravityScale(0);
    auto* flame = flameObject->AddComponent<Player>();
    flame->body = body;
    flameObject->SetActive(true);

    GameObject* go = GameObject::Create("Main Camera");
    go->SetActive(false);
    go->tag = "MainCamera";
    cam = go->AddComponent<Camera>();
    go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
    camera = go->AddComponent<GameCamera>();
    camera->player = flame->body;
    go->SetActive(true);
    engine.RunFrames(30);  // past the first restart: at rest on the flame
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    GameSession::Instance().SetState(GameState::Uninitialized);
  }

  Vector3 At() const { return camera->transform().position(); }
  void BlastAt(float dx) { Bomb::Exploded.Invoke(At() + Vector3(dx, 0, 0)); }
  // The largest drawn offset over the next `frames` frames.
  float LargestOffset(int frames) {
    // Measuring advances the engine, so each call also uses up the running shake.
    float largest = 0;
    for (int i = 0; i < frames; ++i) {
      engine.RunFrames(1);
      largest = std::max(largest, cam->viewOffset.magnitude());
    }
    return largest;
  }

  Engine engine;
  Camera* cam = nullptr;
  GameCamera* camera = nullptr;
};

TEST_F(GameCameraShakeTest, ABlastShakesOnlyThePictureAndNeverTheCamera) {
  const Vector3 before = At();
  BlastAt(1);
  bool shook = false;
  for (int i = 0; i < 60; ++i) {
    engine.RunFrames(1);
    shook = shook || cam->viewOffset.magnitude() > 0.02f;
    EXPECT_EQ(At(), before) << i;  // the body and the springs hold still
  }
  EXPECT_TRUE(shook);
  EXPECT_EQ(cam->viewOffset, Vector2{}) << "died away within a second";
  EXPECT_EQ(cam->ScreenToWorldPoint({0, 0, 0}).x, before.x - 8) << "conversions never shake";
}

TEST_F(GameCameraShakeTest, AFarBlastShakesLessAndOneOutOfRangeNotAtAll) {
  // Each 40-frame window must outlast its shake, or the remainder would count towards the next
  // blast.
  BlastAt(1);
  const float near = LargestOffset(40);
  // With Range 14 the strength is 1 - 9 / 14, about 0.36, against about 0.93 for the blast at 1.
  BlastAt(9);
  const float far = LargestOffset(40);
  BlastAt(camera->Shake().Range + 1);
  const float out = LargestOffset(40);
  EXPECT_GT(near, far);
  EXPECT_GT(far, 0);
  EXPECT_EQ(out, 0);
}

TEST_F(GameCameraShakeTest, TheSettingSwitchesItOffEvenInTheMiddleOfAShake) {
  PlayerPrefs::SetInt("cameraShake", 0);
  BlastAt(0);
  EXPECT_EQ(LargestOffset(40), 0);

  PlayerPrefs::SetInt("cameraShake", 1);
  BlastAt(0);
  engine.RunFrames(2);
  // Proves a shake is under way; otherwise the zero expected below would show nothing.
  ASSERT_GT(cam->viewOffset.magnitude(), 0);
  PlayerPrefs::SetInt("cameraShake", 0);
  // One frame is enough: the setting has to act on a running shake, not just when a blast arrives.
  engine.RunFrames(1);
  EXPECT_EQ(cam->viewOffset, Vector2{});
}

}  // namespace
}  // namespace ember
