// The night outside the school's windows, over a whole round from the first room to the way
// out: the sky repeats every 10 units, as the walls and their windows do, so it carries no
// moon of its own; each room has one moon, and no view, not even an ultra-wide one, ever holds
// two.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/bots.h"
#include "app/round_runner.h"
#include "flow/game_session.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace ember {
namespace {

// Where a picture that shows a moon has it, from the picture's middle, in world units.
struct MoonPicture {
  const char* sprite;
  float x, y;
};
constexpr MoonPicture kMoonPictures[] = {{"Moon", 0, 0}, {"NightSky", 2, 2.25f}};
constexpr float kMoonRadius = 0.46f;
constexpr float kWidest = 2560.0f / 1080;  // the widest screen the game is played on

TEST(NightSky, NoViewOfTheRoundEverHoldsTwoMoons) {
  Debug::SetEchoToStderr(false);
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  SetAssetRoot(EMBER_ASSETS_DIR);
  {
    Engine engine;
    Random::InitState(11);  // `ember sim --seed 11`: its first round reaches the way out
    std::unique_ptr<app::Bot> bot = app::MakeBot("steady", 11);
    app::RoundRunner runner(engine, *bot, 11);
    ASSERT_TRUE(runner.LoadScene("Generator"));
    ASSERT_TRUE(runner.BeginRound(1));
    int most = 0, framesWithOne = 0;
    double mostAt = 0;
    std::vector<SpriteRenderer*> renderers;
    while (runner.StepRound(300)) {
      const Camera* camera = Camera::main();
      ASSERT_TRUE(camera);
      const Vector3 c = camera->transform().position();
      const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * kWidest;
      renderers.clear();
      engine.FindObjectsOfType(renderers);
      int moons = 0;
      for (const SpriteRenderer* r : renderers) {
        if (!r->enabled() || !r->sprite) continue;
        for (const MoonPicture& m : kMoonPictures) {
          if (r->sprite->name() != m.sprite) continue;
          const Vector3 p = r->transform().position();
          if (std::fabs(p.x + m.x - c.x) < halfWidth + kMoonRadius &&
              std::fabs(p.y + m.y - c.y) < halfHeight + kMoonRadius)
            ++moons;
        }
      }
      if (moons > most) {
        most = moons;
        mostAt = runner.gameSecondsSimulated();
      }
      if (moons == 1) ++framesWithOne;
    }
    const app::RoundResult round = runner.EndRound();
    EXPECT_EQ(round.outcome, "finished")
        << "the round should see every room, not end at " << round.distance << " m";
    EXPECT_LE(most, 1) << most << " moons in view at " << mostAt << " s";
    EXPECT_GT(framesWithOne, 0) << "no moon in any room";
    GameSession::Instance().SetState(GameState::Uninitialized);
  }
  SetAssetRoot({});
  Debug::SetEchoToStderr(true);
}

}  // namespace
}  // namespace ember
