// `ember check` as a designer runs it: the shipped assets pass; a broken copy fails and the
// output names the broken file.
#include <gtest/gtest.h>

#include "app/run_ember.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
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
