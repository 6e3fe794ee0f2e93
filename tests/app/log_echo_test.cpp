// What the commands a player or designer runs print of the game's log on stderr: its problems
// always, the rest with --log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run_ember.h"

namespace {
namespace fs = std::filesystem;

using ember::testing_app::RunResult;

class LogEcho : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          (std::string("ember_log_echo_") + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs ember headless; returns what it wrote to stderr.
  std::string Stderr(const std::string& args, int expectedExit) {
    const fs::path err = dir / "stderr.txt";
    RunResult run =
        ember::testing_app::RunEmber(args, "SDL_VIDEODRIVER=dummy ", " 2>\"" + err.string() + "\"");
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(run.exitCode, expectedExit) << args << "\n" << text.str();
    return text.str();
  }
  fs::path dir;
};

TEST_F(LogEcho, ScreenshotIsQuietUnlessAskedForTheLog) {
  const std::string args =
      "screenshot --size 64x36 --seconds 0.1 --out \"" + (dir / "shot.png").string() + "\"";
  EXPECT_EQ(Stderr(args, 0), "");
  EXPECT_NE(Stderr(args + " --log", 0).find("Uninitialized > WaitingToPlay"), std::string::npos);
}

// Without a display play stops at the window, but the settings are read before it opens.
TEST_F(LogEcho, PlayShowsASettingsWarning) {
  const fs::path settings = dir / "settings.json";
  std::ofstream(settings) << R"({"values": {"SfxVolume": {"type": "float", "value": "loud"}}})";
  const std::string errors = Stderr("play --settings \"" + settings.string() + "\"", 1);
  EXPECT_NE(errors.find("warning: Settings file " + settings.string()), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("cannot open a window"), std::string::npos) << errors;
}

}  // namespace
