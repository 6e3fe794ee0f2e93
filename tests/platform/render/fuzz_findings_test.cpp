// Inputs the fuzzer found (fuzz/findings/sprite_region/), each of which once crashed the sprite
// region reader. Loaded as a sprite file, each now gives a data error naming the file and the
// place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

std::string Finding(const std::string& name) {
  std::ifstream in(std::string(EMBER_SOURCE_DIR) + "/fuzz/findings/sprite_region/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good()) << "no finding " << name;
  return text.str();
}

struct SpriteFinding {
  const char* name;
  const char* finding;
  const char* path;     // where the first error points
  const char* message;  // what it says, in part
};

// An assets folder holding the picture the fuzzer's inputs name: 360 x 180 pixels, as the
// game's sheet of fire tiles.
class SpriteFindings : public testing::TestWithParam<SpriteFinding> {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("ember_sprite_findings_" + std::to_string(::getpid()) + "_" + GetParam().name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "sprites");
    std::ofstream(root_ / "sprites" / "FireTiles.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="360" height="180">)"
        << R"(<rect x="20" y="40" width="80" height="140" fill="#f60"/></svg>)";
    SetAssetRoot(root_);
  }
  void TearDown() override {
    SetAssetRoot({});
    fs::remove_all(root_);
  }

  Engine engine_;
  fs::path root_;
};

TEST_P(SpriteFindings, AreDataErrorsNamingTheFileAndThePlace) {
  std::ofstream(root_ / "sprites" / "Fuzz.json", std::ios::binary) << Finding(GetParam().finding);
  DataErrors errors;
  std::string whyNot;
  EXPECT_EQ(AssetCache::Current().Load<Sprite>("sprites/Fuzz.json", errors, whyNot), nullptr);
  ASSERT_FALSE(errors.empty()) << whyNot;
  const DataError& first = errors.all().front();
  EXPECT_EQ(first.file, "sprites/Fuzz.json");
  EXPECT_EQ(first.path, GetParam().path);
  EXPECT_THAT(first.message, testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, SpriteFindings,
    testing::Values(
        // A region corner beyond the range of an int was cast to one.
        SpriteFinding{"RectBeyondInt", "rect_beyond_int.json", "/fields/rect",
                      "expected whole pixels inside the picture's 360 x 180"},
        // A number beyond a double: the JSON library's error escaped the reader.
        SpriteFinding{"NumberOverflow", "number_overflow.json", "",
                      "the number 5E787 is too large to read"}),
    [](const testing::TestParamInfo<SpriteFinding>& info) { return info.param.name; });

}  // namespace
}  // namespace ember
