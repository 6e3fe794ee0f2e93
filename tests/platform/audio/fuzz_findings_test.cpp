// Inputs the fuzzer found (fuzz/findings/sound_list/), each of which once crashed the sound list
// reader. Read as the game's sounds.json, each now gives an error naming the sound, and the
// "Sounds" node is built without it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/sound_list.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/objects/transform.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string Finding(const std::string& name) {
  std::ifstream in(std::string(EMBER_SOURCE_DIR) + "/fuzz/findings/sound_list/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good()) << "no finding " << name;
  return text.str();
}

struct SoundListFinding {
  const char* name;
  const char* finding;
  const char* error;  // the error of the list checked with its files, in part
};

// An assets folder with a sounds/ folder, as the fuzzer's had.
class SoundListFindings : public testing::TestWithParam<SoundListFinding> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ember_sound_list_findings_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sounds");
    std::ofstream(dir_ / kSoundListFile, std::ios::binary) << Finding(GetParam().finding);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_P(SoundListFindings, AreErrorsAndTheSoundIsLeftOut) {
  SoundList checked = ReadSoundList(dir_.string(), true);
  ASSERT_FALSE(checked.errors.empty());
  EXPECT_THAT(checked.errors.front(), HasSubstr(GetParam().error));

  Engine engine;
  LogCapture log;
  GameObject* node = BuildSoundsNode(dir_.string());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->transform().childCount(), 0);
  EXPECT_THAT(log.lines(LogLevel::Error), testing::Contains(HasSubstr(GetParam().error)));
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, SoundListFindings,
    testing::Values(
        // The file a sound names is a folder: it opens, then every read fails.
        SoundListFinding{"FileIsAFolder", "file_is_a_folder.json", "sounds.json: V: cannot read"}),
    [](const testing::TestParamInfo<SoundListFinding>& info) { return info.param.name; });

}  // namespace
}  // namespace ember
