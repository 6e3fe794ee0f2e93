// `ember screenshot --at`: the picture taken at a moment of a playthrough of the menu, and a
// plain answer when the options cannot lead there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/run_ember.h"

namespace {
namespace fs = std::filesystem;

using ember::testing_app::RunEmber;

// Gives each test an empty folder of its own for the pictures the command writes, removed again
// when the test ends.
class ScreenshotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests running at the same time out of each
    // other's folder.
    dir = fs::temp_directory_path() /
          (std::string("ember_screenshot_") + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise bring its old pictures
    // into this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // RunEmber passes its arguments through a shell, so the path is quoted to survive spaces in the
  // temp folder's name.
  std::string Out(const char* name) const { return "\"" + (dir / name).string() + "\""; }
  fs::path dir;
};

TEST_F(ScreenshotCommand, TakesThePictureOnTheResultScreenOfARound) {
  auto run =
      RunEmber("screenshot --at result --bot drop --seed 3 --size 160x90 --out " + Out("r.png"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("1.5 s after the moment \"result\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("the round: caught"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Förstörelse: "), std::string::npos) << run.out;
  std::ifstream png(dir / "r.png", std::ios::binary);
  // Starts as eight zero bytes: if the file is missing or too short, the comparison below fails.
  std::string signature(8, '\0');
  png.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

// The menu applies the stored quality when it starts; --quality is what it finds stored.
TEST_F(ScreenshotCommand, TheQualityAskedForIsTheOneThePlaythroughDraws) {
  std::string pictures[2];
  const char* qualities[2] = {"Low", "Ultra"};
  for (int i = 0; i < 2; ++i) {
    // Bot, seed, moment and size are the same in both runs, so the quality is the only option that
    // differs.
    auto run = RunEmber(std::string("screenshot --at round --bot drop --seed 3 --seconds 1 --size "
                                    "320x180 --quality ") +
                        qualities[i] + " --out " + Out("q.png"));
    // Both runs write q.png, so going on after a failed second run could read the first picture
    // again.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::ifstream png(dir / "q.png", std::ios::binary);
    pictures[i].assign(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>());
  }
  EXPECT_FALSE(pictures[0].empty());
  // Compared inside EXPECT_TRUE because EXPECT_NE would print both binary files on failure.
  EXPECT_TRUE(pictures[0] != pictures[1]) << "Low and Ultra drew the same picture";
}

TEST_F(ScreenshotCommand, SaysWhyAMomentCannotBeReached) {
  struct Case {
    const char* args;
    int exitCode;
    const char* saying;
  };
  // The exit code belongs to each case: the clash of --scene with --at gives 108, the others 1.
  const Case cases[] = {
      {"--at later --bot steady", 1, "unknown moment \"later\" (menu, round or result)"},
      {"--at round", 1, "--at round needs a --bot to play the round"},
      {"--at result --bot steady --max-seconds 5", 1,
       "--at result: the round did not end within 5 s of game time"},
      {"--at result --bot steady --max-seconds 0", 1, "--max-seconds must be more than 0"},
      {"--at menu --scene Menu", 108, "--scene excludes --at"},
  };
  for (const Case& c : cases) {
    auto run =
        RunEmber(std::string("screenshot --size 64x36 ") + c.args + " --out " + Out("x.png"));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.saying), std::string::npos) << c.args << "\n" << run.out;
    // The cases share x.png, so a picture written by one also fails those after it.
    EXPECT_FALSE(fs::exists(dir / "x.png")) << c.args;
  }
}

}  // namespace
