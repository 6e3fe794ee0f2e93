// Data files with numbers out of range, loaded the way the game loads them: each is refused with
// the file and the place named, nothing is left half built, and the game plays on. The files are
// the ones `ember check` is tested with.
#include <gtest/gtest.h>

#include "app/run_ember.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_list.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/scenes/scene_manager.h"
#include "world/section.h"

namespace ember {
namespace {
namespace fs = std::filesystem;

const fs::path kFolder = fs::path(EMBER_SOURCE_DIR) / "tests" / "app" / "data" / "bad_numbers";

class BadData : public ::testing::Test {
 protected:
  void SetUp() override { SetAssetRoot(kFolder); }
  void TearDown() override { SetAssetRoot({}); }

  // Loads `name` as a T through the engine's cache; the errors it reported.
  template <class T>
  std::vector<std::string> LoadErrors(const std::string& name) {
    DataErrors errors;
    std::string whyNot;
    EXPECT_EQ(AssetCache::Current().Load<T>(name, errors, whyNot), nullptr) << name;
    EXPECT_EQ(whyNot, "it has errors") << name;
    return errors.Lines();
  }
};

struct LoadCase {
  const char* name;
  std::vector<std::string> errors;
};

TEST_F(BadData, EveryFileIsRefusedWhenLoadedNamingThePlace) {
  Engine engine;
  const LoadCase templates[] = {
      {"templates/LiftTooLarge",
       {"templates/LiftTooLarge.json: /components/0/Lift: expected a number from -3.4e38 to "
        "3.4e38, got 1e+308"}},
      {"templates/MinusHuge",
       {"templates/MinusHuge.json: /rotation: the number -1e400 is too large to read"}},
      {"templates/WrongValues",
       {"templates/WrongValues.json: /layer: expected an integer, got 1e+20",
        "templates/WrongValues.json: /scale: expected [x, y] or [x, y, z], got \"big\""}},
  };
  for (const LoadCase& c : templates) EXPECT_EQ(LoadErrors<GameObject>(c.name), c.errors);
  EXPECT_EQ(LoadErrors<Section>("data/sections/Vinden"),
            (std::vector<std::string>{
                "data/sections/Vinden.json: /fields/Intensity: expected a number from -3.4e38 to "
                "3.4e38, got 1e+308",
                "data/sections/Vinden.json: /fields/Speed: expected one of \"Normal\", \"Fast\" or "
                "\"Slow\" or its number, got -3.5e+38"}));
  EXPECT_EQ(LoadErrors<Material>("materials/Tinted"),
            std::vector<std::string>{"materials/Tinted.json: /fields/color/2: expected a number "
                                     "from -3.4e38 to 3.4e38, got 1e+39"});
  EXPECT_EQ(LoadErrors<Sprite>("sprites/Wide.json"),
            std::vector<std::string>{"sprites/Wide.json: /fields/rect/width: expected a number "
                                     "from -3.4e38 to 3.4e38, got 1e+39"});
  EXPECT_EQ(
      LoadErrors<Sprite>("sprites/Dense.json"),
      std::vector<std::string>{
          "sprites/Dense.json: /fields/pixelsPerUnit: the number 1e400 is too large to read"});
  // No object of a refused template is left behind.
  for (auto& go : engine.objects()) EXPECT_NE(go->name, "Flame");
}

TEST_F(BadData, AScenePastTheNumberRangeFailsToLoadAndSaysWhere) {
  Engine engine;
  const std::string error =
      "scenes/HugeNumber.json: /objects/0/position/1: the number 1e400 is too large to read";
  {
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadScene("HugeNumber"), kNoScene);
    bool told = false;
    for (const std::string& line : log.lines(LogLevel::Error))
      told = told || line.find(error) != std::string::npos;
    EXPECT_TRUE(told);
  }
  // Read on a worker thread: the error comes back from there instead of ending the program.
  auto op = SceneManager::LoadSceneAsync("HugeNumber");
  for (int i = 0; i < 500 && !op->isDone(); ++i) {
    engine.RunFrames(1);
    if (!op->isDone()) usleep(1000);
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
  EXPECT_EQ(op->errors(), std::vector<std::string>{error});
}

TEST_F(BadData, TheSoundListPastTheNumberRangeIsAnErrorAndTheGameHasNoSounds) {
  Engine engine;
  const std::vector<std::string> errors{
      "sounds.json: /sounds/0/volume: the number 1e400 is too large to read"};
  EXPECT_EQ(ReadSoundList(kFolder.string()).errors, errors);
  LogCapture log;
  GameObject* node = BuildSoundsNode(kFolder.string());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->transform().childCount(), 0);
  EXPECT_EQ(log.lines(LogLevel::Error), errors);
}

// The whole game with a Lift that no float holds: it refuses the scene with the reason and
// exits with an error, instead of flying off to infinity and failing in the physics at exit.
TEST(BadDataSim, ALiftPastTheFloatRangeStopsTheSimWithTheReason) {
  fs::path copy = fs::temp_directory_path() / ("ember_bad_lift_" + std::to_string(getpid()));
  fs::remove_all(copy);
  fs::copy(EMBER_ASSETS_DIR, copy, fs::copy_options::recursive);
  fs::path scene = copy / "scenes" / "Generator.json";
  std::ifstream in(scene);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::size_t lift = text.find("\"Lift\": ");
  ASSERT_NE(lift, std::string::npos);
  std::size_t end = text.find_first_of(",}\n", lift);
  text.replace(lift, end - lift, "\"Lift\": 1e308");
  std::ofstream(scene) << text;
  testing_app::RunResult run = testing_app::RunEmber(
      "--assets \"" + copy.string() + "\" sim --log --max-seconds 5", "", " 2>&1 >/dev/null");
  fs::remove_all(copy);
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("/Lift: expected a number from -3.4e38 to 3.4e38, got 1e+308"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Assertion"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ember
