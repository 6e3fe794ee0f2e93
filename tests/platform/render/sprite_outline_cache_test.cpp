// Sprites take their size and outline from the cache the build makes when their picture's bytes
// are the ones it was made from, and those are exactly the outlines the pixels give; anything
// else is outlined from the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/asset_cache.h"
#include "platform/render/picture_pixels.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_outline_cache.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

namespace fs = std::filesystem;

// Binary mode matters here: the picture key is made from these bytes, so a newline translated on
// the way in would give another key. The stream buffer is copied whole into a string. A file that
// cannot be opened gives an empty string and no error, so a wrong path shows up later, as a decode
// or lookup that fails.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The outline the pixels of the sprite's picture give for its region.
std::vector<Vector2> OutlineFromPixels(const Sprite& sprite, const fs::path& picture) {
  std::string error;
  auto pixels = PicturePixels::Decode(ReadBytes(picture), picture.extension().string(), error);
  // A non-void function cannot use ASSERT, which returns without a value, so the failure is
  // recorded here and the next line leaves by hand. Without this record a picture that fails to
  // decode would look like a region with no outline.
  EXPECT_TRUE(pixels) << error;
  if (!pixels) return {};
  // The sprite's own region, pivot and scale are passed on, so the points come out in the same
  // units as its physics shapes and can be compared directly.
  return pixels->Outline(sprite.rect(), sprite.pivot(), sprite.pixelsPerUnit());
}

class GameSpriteOutlines : public RenderFixture {};

// Walks the game's real sprites folder. Each sprite is loaded the normal way, its picture and
// region are looked up in the cache, and the outline is then worked out again from the pixels to
// compare with what the sprite holds.
TEST_F(GameSpriteOutlines, AreTheBuildsAndTheOnesThePixelsGive) {
  SetAssetRoot(EMBER_ASSETS_DIR);
  const fs::path sprites = fs::path(EMBER_ASSETS_DIR) / "sprites";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(sprites)) {
    std::string ext = entry.path().extension().string();
    // Only .svg pictures and .json region files are loaded as sprites; other files in the folder
    // are passed over and not counted.
    if (ext != ".svg" && ext != ".json") continue;
    const std::string name = "sprites/" + entry.path().filename().string();
    SCOPED_TRACE(name);
    DataErrors errors;
    std::string whyNot;
    Sprite* sprite = AssetCache::Current().Load<Sprite>(name, errors, whyNot);
    ASSERT_NE(sprite, nullptr) << whyNot;
    // For a region file the picture is the one its texture names, so the key has to come from that
    // picture's bytes and not from the JSON file.
    const fs::path picture = fs::path(EMBER_ASSETS_DIR) / sprite->texture();
    // The build made this picture's outlines: loading it decoded nothing.
    const CachedPicture* cached =
        SpriteOutlineCache::OfAssetRoot().Find(PictureKey::Of(ReadBytes(picture)));
    ASSERT_NE(cached, nullptr);
    // A picture can hold several outlines. Rect, pivot and pixels per unit together pick one, so
    // an entry made for another scale or pivot does not count.
    ASSERT_NE(cached->Find({sprite->rect(), sprite->pivot(), sprite->pixelsPerUnit()}), nullptr);
    std::vector<Vector2> expected = OutlineFromPixels(*sprite, picture);
    // A region without an outline has no physics shape at all, rather than one shape with no
    // points.
    if (expected.empty()) {
      EXPECT_TRUE(sprite->physicsShapes().empty());
    } else {
      ASSERT_EQ(sprite->physicsShapes().size(), 1u);
      EXPECT_EQ(sprite->physicsShapes()[0], expected);  // exactly, point for point
    }
    ++checked;
  }
  // Guards against an empty or wrong folder, where the loop would check nothing and the test would
  // still pass.
  EXPECT_GT(checked, 30);
}

// An assets folder of its own with the square picture under two names (one a byte longer) and
// a cache written by the test.
class OutlineCacheTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The test's name is part of the folder's name, so tests of this fixture running side by side
    // do not delete each other's files.
    root_ = fs::temp_directory_path() /
            ("ember_outline_cache_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that never reached TearDown left behind; a folder that does not exist is
    // no error.
    fs::remove_all(root_);
    fs::create_directories(root_ / "sprites");
    // Kept for the tests, which make the cache key from the same bytes that are written to the
    // folder.
    square_ = ReadBytes(RenderTestData() + "/sprites/Square.svg");
    std::ofstream(root_ / "sprites/Square.svg", std::ios::binary) << square_;
    // The added space comes after the closing tag, so the drawing is the same but the bytes, and
    // with them the key, are not.
    std::ofstream(root_ / "sprites/Changed.svg", std::ios::binary) << square_ << ' ';
    SetAssetRoot(root_);
  }
  void TearDown() override {
    RenderFixture::TearDown();
    fs::remove_all(root_);
  }
  // Records a failure but still returns, possibly null, so the tests assert the pointer before
  // they use it. The message after << is evaluated only when the check fails, so front() is not
  // called on an empty list.
  Sprite* Load(const std::string& name) {
    DataErrors errors;
    std::string whyNot;
    Sprite* s = AssetCache::Current().Load<Sprite>(name, errors, whyNot);
    EXPECT_TRUE(errors.empty()) << errors.Lines().front();
    EXPECT_NE(s, nullptr) << whyNot;
    return s;
  }

  fs::path root_;
  std::string square_;
};

TEST_F(OutlineCacheTest, APictureIsKnownByItsBytes) {
  // A cache that says something no drawing would: the loader believes it for these bytes only.
  SpriteOutlineCache cache;
  // The points fit the made-up size: 6 x 8 pixels at 100 per unit around a middle pivot reach from
  // -0.03 to 0.03 across and from -0.04 to 0.04 up.
  const std::vector<Vector2> told = {{-0.01f, -0.02f}, {0.03f, -0.02f}, {0.01f, 0.04f}};
  // The real picture is 100 x 100, so a rect of 6 x 8 can only have come from the cache. The
  // region has to match what the loader asks for, the whole picture with a middle pivot at 100
  // pixels per unit, or the outline would not be found.
  cache.Add(PictureKey::Of(square_), 6, 8)
      .outlines.emplace_back(OutlineRegion{Rect{0, 0, 6, 8}, {0.5f, 0.5f}, 100}, told);
  // Written before the first Load, so the loader finds this cache in the assets folder.
  std::ofstream(root_ / SpriteOutlineCache::kFileName) << cache.Text();

  Sprite* cached = Load("sprites/Square");
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->rect(), (Rect{0, 0, 6, 8}));
  ASSERT_EQ(cached->physicsShapes().size(), 1u);
  EXPECT_EQ(cached->physicsShapes()[0], told);

  Sprite* changed = Load("sprites/Changed");
  ASSERT_NE(changed, nullptr);
  // One more byte gives another key, so the size comes from the file itself and not from the 6 x 8
  // the cache tells.
  EXPECT_EQ(changed->rect(), (Rect{0, 0, 100, 100}));
  ASSERT_EQ(changed->physicsShapes().size(), 1u);
  EXPECT_EQ(changed->physicsShapes()[0],
            OutlineFromPixels(*changed, root_ / "sprites/Changed.svg"));
}

TEST_F(OutlineCacheTest, ARegionTheBuildDidNotKnowIsOutlinedFromThePixels) {
  SpriteOutlineCache cache;
  // The lookup of the picture succeeds and the lookup of the region inside it fails, which is a
  // different path from a picture the cache does not know.
  cache.Add(PictureKey::Of(square_), 100, 100);  // the size, but no outline of this region
  std::ofstream(root_ / SpriteOutlineCache::kFileName) << cache.Text();
  std::ofstream(root_ / "sprites/Corner.json")
      << R"({"type": "Sprite", "fields": {"texture": "sprites/Square.svg",
            "rect": {"x": 50, "y": 0, "width": 50, "height": 50}, "pivot": [0, 1]}})";
  Sprite* corner = Load("sprites/Corner");
  ASSERT_NE(corner, nullptr);
  ASSERT_EQ(corner->physicsShapes().size(), 1u);
  std::vector<Vector2> expected = OutlineFromPixels(*corner, root_ / "sprites/Square.svg");
  // An empty result would mean the decoding failed or the region is blank, and then there would be
  // nothing to compare.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(corner->physicsShapes()[0], expected);
}

TEST(SpriteOutlineCacheFile, KeepsEveryNumberExactly) {
  SpriteOutlineCache cache;
  // Values such as -0.1 and a third have no exact short decimal form, and the sizes run from 1e-7
  // to 2500. The text needs enough digits for each float to read back as the same float.
  const std::vector<Vector2> points = {{-0.1f, 1.0f / 3}, {1e-7f, -123.456f}, {0.7f, 2.5e3f}};
  // The hash has its top bit set, so it fits neither a signed 64-bit integer nor, exactly, a
  // double. The reference is used up before the next Add, so nothing here depends on it staying
  // valid afterwards.
  CachedPicture& picture = cache.Add({0xfedcba9876543210ull, 1234}, 360, 180);
  picture.outlines.emplace_back(OutlineRegion{Rect{120, 0, 120, 180}, {0.5f, 0.1f}, 64}, points);
  picture.outlines.emplace_back(OutlineRegion{Rect{0, 0, 360, 180}, {0.5f, 0.5f}, 100},
                                std::vector<Vector2>{});
  cache.Add({7, 0}, 1, 1);

  const fs::path file = fs::temp_directory_path() / "ember_outline_cache_exact.cache";
  std::ofstream(file) << cache.Text();
  SpriteOutlineCache read;
  ASSERT_TRUE(read.Read(file));
  // Deleted right after reading, before a failing ASSERT further down could end the test and leave
  // the file behind.
  fs::remove(file);
  EXPECT_EQ(read.size(), 2u);
  const CachedPicture* found = read.Find({0xfedcba9876543210ull, 1234});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->width, 360);
  EXPECT_EQ(found->height, 180);
  const std::vector<Vector2>* outline = found->Find({Rect{120, 0, 120, 180}, {0.5f, 0.1f}, 64});
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(*outline, points);
  // Only the scale differs from the stored region, 100 instead of 64, and that alone must miss.
  EXPECT_EQ(found->Find({Rect{120, 0, 120, 180}, {0.5f, 0.1f}, 100}), nullptr);
  EXPECT_EQ(read.Find({0xfedcba9876543210ull, 1235}), nullptr);  // same hash, other length
}

// A read that fails must return false and also leave the cache empty, so that no outlines of an
// earlier file or of a half-read one are used.
TEST(SpriteOutlineCacheFile, ABadFileIsNoCacheAtAll) {
  const std::string good =
      R"({"format": 1, "pictures": [{"hash": "00000000000000ff", "bytes": 3, "width": 2,
          "height": 2, "outlines": []}]})";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", "{\"format\": 1, \"pictures\": ["},
      {"another format", R"({"format": 2, "pictures": []})"},
      {"no pictures", R"({"format": 1})"},
      {"a hash that is no number",
       R"({"format": 1, "pictures": [{"hash": "xyz", "bytes": 3, "width": 2, "height": 2,
           "outlines": []}]})"},
      {"an odd count of numbers",
       R"({"format": 1, "pictures": [{"hash": "ff", "bytes": 3, "width": 2, "height": 2,
           "outlines": [{"rect": [0, 0, 2, 2], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
                         "points": [1, 2, 3]}]}]})"},
  };
  const fs::path file = fs::temp_directory_path() / "ember_outline_cache_bad.cache";
  SpriteOutlineCache cache;
  // A good file is read first, so the first bad one has an entry to drop.
  std::ofstream(file) << good;
  ASSERT_TRUE(cache.Read(file));
  EXPECT_EQ(cache.size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening the file for writing empties it, so each text replaces the one before it.
    std::ofstream(file) << c.text;
    EXPECT_FALSE(cache.Read(file));
    EXPECT_EQ(cache.size(), 0u);
  }
  fs::remove(file);
  // A file that is not there is refused in the same way as a bad one.
  EXPECT_FALSE(cache.Read(file));
}

}  // namespace
}  // namespace ember::test
