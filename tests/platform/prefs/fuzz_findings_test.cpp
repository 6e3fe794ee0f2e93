// An input the settings fuzzer found (fuzz/findings/player_prefs/), which once made the stored
// settings read a value they could not hold: read now, it is dropped with a warning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/debug.h"
#include "platform/prefs/player_prefs.h"

namespace ember {
namespace {

// fuzz/findings/<target>/<name>, as the fuzzer left it.
std::string Finding(const std::string& name) {
  std::ifstream in(std::string(EMBER_SOURCE_DIR) + "/fuzz/findings/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good()) << "no finding " << name;
  return text.str();
}

class SettingsFindings : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs (two build trees at once) apart.
    root = std::filesystem::temp_directory_path() /
           ("ember_settings_findings_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / name, std::ios::binary) << text;
  }
  std::filesystem::path root;
};

// A float beyond a float's range in the settings file was read as infinity and saved back.
TEST_F(SettingsFindings, FloatBeyondRangeIsDroppedWithAWarning) {
  const std::filesystem::path file = root / "settings.json";
  Write("settings.json", Finding("player_prefs/float_beyond_range.json"));
  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_FALSE(PlayerPrefs::HasKey(""));
  EXPECT_EQ(PlayerPrefs::GetFloat("", 2.5f), 2.5f);
  ASSERT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  EXPECT_THAT(log.lines(LogLevel::Warning)[0], testing::HasSubstr(file.string()));
  PlayerPrefs::Open(file);  // what was written back reads without a word
  EXPECT_FALSE(PlayerPrefs::HasKey(""));
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace ember
