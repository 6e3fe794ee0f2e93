// `ember check` as a designer runs it: the shipped assets pass; a broken copy fails and the
// output names the broken file.
#include <gtest/gtest.h>

#include "app/run_ember.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

using ember::testing_app::RunEmber;
using ember::testing_app::RunResult;

class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(fs::path(EMBER_BINARY_DIR) / "src" / "ember")) << "build ember first";
    // One folder per test: ctest runs the tests of this program side by side.
    copy = fs::temp_directory_path() /
           (std::string("ember_check_") + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(copy);
    fs::copy(EMBER_ASSETS_DIR, copy, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(copy); }
  fs::path copy;
};

TEST_F(CheckCommand, TheShippedAssetsPass) {
  RunResult run = RunEmber("check");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find(" files checked, no errors\n"), std::string::npos) << run.out;
  EXPECT_EQ(RunEmber("check \"" + copy.string() + "\"").exitCode, 0);
}

TEST_F(CheckCommand, ABrokenCopyFailsNamingTheFile) {
  std::ofstream(copy / "templates" / "Crate.json") << R"({"name": "Crate", "layer": "top"})";
  RunResult run = RunEmber("check \"" + copy.string() + "\"");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("templates/Crate.json: /layer: expected an integer, got \"top\"\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("no errors"), std::string::npos);
}

TEST_F(CheckCommand, TheAssetsOptionAndVariableChooseTheFolder) {
  std::ofstream(copy / "scenes" / "Storeroom.json") << "{";
  std::string broken = "\"" + copy.string() + "\"";
  EXPECT_EQ(RunEmber("--assets " + broken + " check").exitCode, 1);
  EXPECT_EQ(RunEmber("check", "EMBER_ASSETS=" + broken + " ").exitCode, 1);
  EXPECT_EQ(RunEmber("check").exitCode, 0);
}

}  // namespace

namespace {
TEST_F(CheckCommand, TheSoundListIsCheckedWithItsFiles) {
  fs::remove(copy / "sounds" / "click.wav");
  RunResult run = RunEmber("check \"" + copy.string() + "\"");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("sounds.json: Click: "), std::string::npos) << run.out;
}
}  // namespace

namespace {
// A folder of files that each hold a number out of range or a value of the wrong kind: every
// fault is one line naming the file and the place, and the check ends with exit code 1.
TEST(CheckCommandBadNumbers, EachFaultIsOneLineAndNothingCrashes) {
  const std::string folder = std::string(EMBER_SOURCE_DIR) + "/tests/app/data/bad_numbers";
  RunResult run = RunEmber("check \"" + folder + "\"");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_EQ(run.out,
            "data/sections/Vinden.json: /fields/Intensity: expected a number from -3.4e38 to "
            "3.4e38, got 1e+308\n"
            "data/sections/Vinden.json: /fields/Speed: expected one of \"Normal\", \"Fast\" or "
            "\"Slow\" or its number, got -3.5e+38\n"
            "materials/Tinted.json: /fields/color/2: expected a number from -3.4e38 to 3.4e38, "
            "got 1e+39\n"
            "scenes/HugeNumber.json: /objects/0/position/1: the number 1e400 is too large to "
            "read\n"
            "sounds.json: /sounds/0/volume: the number 1e400 is too large to read\n"
            "sprites/Dense.json: /fields/pixelsPerUnit: the number 1e400 is too large to read\n"
            "sprites/Wide.json: /fields/rect/width: expected a number from -3.4e38 to 3.4e38, "
            "got 1e+39\n"
            "templates/LiftTooLarge.json: /components/0/Lift: expected a number from -3.4e38 to "
            "3.4e38, got 1e+308\n"
            "templates/MinusHuge.json: /rotation: the number -1e400 is too large to read\n"
            "templates/WrongValues.json: /layer: expected an integer, got 1e+20\n"
            "templates/WrongValues.json: /scale: expected [x, y] or [x, y, z], got \"big\"\n"
            "9 files checked, 11 errors\n");
}

// A chunk template with a fault is read by its section, which the level scene names in turn:
// the section's own file is then read twice (on its own and for the scene), yet each fault is
// one line.
TEST_F(CheckCommand, EachErrorIsPrintedOnce) {
  fs::path chunk = copy / "templates" / "chunks" / "KlassrumBalk.json";
  std::ifstream in(chunk);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  ASSERT_EQ(text.front(), '{');
  std::ofstream(chunk) << "{\"bogus\": 1," << text.substr(1);
  RunResult run = RunEmber("check \"" + copy.string() + "\"");
  EXPECT_EQ(run.exitCode, 1);
  std::istringstream lines(run.out);
  std::set<std::string> seen;
  int count = 0;
  std::string last;
  for (std::string line; std::getline(lines, line); last = line) {
    EXPECT_TRUE(seen.insert(line).second) << "printed twice: " << line;
    ++count;
  }
  EXPECT_TRUE(seen.count("templates/chunks/KlassrumBalk.json: /bogus: unknown field")) << run.out;
  EXPECT_TRUE(
      seen.count("data/sections/Klassrum.json: /fields/Chunks/2/template: cannot load "
                 "template \"chunks/KlassrumBalk\": it has errors"))
      << run.out;
  // The count at the end counts the lines above it.
  std::string total = " files checked, " + std::to_string(count - 1) + " errors";
  EXPECT_EQ(last.substr(last.find(' ')), total) << run.out;
}
}  // namespace
