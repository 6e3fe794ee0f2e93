// Sprites that are regions of one picture (the frames of a flame): they load from a small JSON
// file, draw their part of the picture, batch with each other, and bad files are reported by the
// data check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/asset_cache.h"
#include "platform/data/data_check.h"
#include "render_fixture.h"

namespace ember::test {
namespace {

namespace fs = std::filesystem;

// An assets folder of its own holding the 8 x 8 picture (red left, blue right) and the files a
// test writes.
class SpriteRegionTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // With lighting off, the drawn pixels can be compared with the picture's plain blue and the
    // black behind it.
    RenderSettings::SetLightingEnabled(false);
    root_ = fs::temp_directory_path() /
            ("ember_sprite_region_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "sprites");
    // The picture is copied in because region files name it by a path relative to the assets
    // folder.
    fs::copy_file(RenderTestData() + "/sprites/RedBlue.png", root_ / "sprites/RedBlue.png");
    SetAssetRoot(root_);
  }
  void TearDown() override {
    RenderFixture::TearDown();
    fs::remove_all(root_);
  }
  // Replaces the file if it exists. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before anything loads it. Folders are not created: only
  // "sprites" exists under the root.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
  }
  // A region of the picture at 8 pixels per unit with its pivot in the middle.
  void WriteRegion(const std::string& name, int x, int width) {
    // No pivot is written, so the middle comes from the default. The region takes the full height
    // of 8 pixels; only its left edge and width vary.
    Write("sprites/" + name + ".json",
          R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png", "rect": {"x": )" +
              std::to_string(x) + R"(, "y": 0, "width": )" + std::to_string(width) +
              R"(, "height": 8}, "pixelsPerUnit": 8}})");
  }
  // Returns null when the load fails, so the tests assert the pointer before they use it.
  Sprite* Load(const std::string& name) {
    DataErrors errors;
    std::string whyNot;
    Sprite* s = AssetCache::Current().Load<Sprite>(name, errors, whyNot);
    EXPECT_TRUE(errors.empty()) << errors.Lines().front();
    return s;
  }

  fs::path root_;
};

TEST_F(SpriteRegionTest, ARegionFileNamesItsPartOfThePicture) {
  WriteRegion("Right", 4, 4);
  Sprite* right = Load("sprites/Right");
  ASSERT_NE(right, nullptr);
  // The name is that of the region file, not of the picture it points into.
  EXPECT_EQ(right->name(), "Right");
  EXPECT_EQ(right->texture(), "sprites/RedBlue.png");
  EXPECT_EQ(right->rect(), (Rect{4, 0, 4, 8}));
  EXPECT_EQ(right->pivot(), (Vector2{0.5f, 0.5f}));
  // 4 x 8 pixels at 8 pixels per unit make 0.5 x 1 units.
  EXPECT_EQ(right->worldSize(), (Vector2{0.5f, 1}));
  EXPECT_EQ(right->GetPhysicsShapeCount(), 1) << "an outline from the region's pixels";

  Surface(80, 80);
  AddCamera({0, 0, -10}, 0.5f);  // one unit fills the picture
  AddSprite(right, {0, 0, 0});
  DrawOnce();
  // One unit is 80 pixels, so the half-unit sprite in the middle covers x from 20 to 60. Pixel 30
  // lies left of the centre, where the whole picture would have shown red; blue proves that only
  // the right part is drawn.
  EXPECT_TRUE(ColorNear(Pixel(30, 40), {0, 0, 1}));
  EXPECT_TRUE(ColorNear(Pixel(50, 40), {0, 0, 1}));
  // Pixel 10 is outside 20 to 60, so it keeps the background.
  EXPECT_TRUE(ColorNear(Pixel(10, 40), {0, 0, 0})) << "half a unit wide";
}

// Both frames use the same texture and differ only in the part they show, so changing from one to
// the other must not break the batch.
TEST_F(SpriteRegionTest, FramesOfOnePictureTakingTurnsAreOneDraw) {
  WriteRegion("Left", 0, 4);
  WriteRegion("Right", 4, 4);
  Sprite* frames[] = {Load("sprites/Left"), Load("sprites/Right")};
  ASSERT_TRUE(frames[0] && frames[1]);
  RenderSystem& system = Surface(80, 80);
  system.SetSpriteBatching(SpriteBatching::On);
  AddCamera({0, 0, -10}, 0.5f);
  // Left and Right alternate at x from -0.4 to 0.4 in steps of 0.16. Each is half a unit wide, so
  // neighbours overlap and the six cannot be passed off as separate groups of one frame each.
  for (int i = 0; i < 6; ++i)
    AddSprite(frames[i % 2], {-0.4f + 0.16f * static_cast<float>(i), 0, 0});
  DrawOnce();
  EXPECT_EQ(system.stats().drawCalls, 1);
}

TEST_F(SpriteRegionTest, BadRegionFilesAreReportedByTheCheck) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each text breaks one rule. In the first, x 4 plus width 8 reaches 12 in a picture 8 pixels
  // wide. The two huge numbers fail at different stages: 1e30 fits a double and is refused as a
  // rect, while 1e400 fits none and is refused as the text is read, so its path goes down to the
  // height.
  const Case cases[] = {
      {R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png",
          "rect": {"x": 4, "y": 0, "width": 8, "height": 8}}})",
       "sprites/Bad.json: /fields/rect: expected whole pixels inside the picture's 8 x 8"},
      {R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png",
          "rect": {"x": 0.5, "y": 0, "width": 4, "height": 8}}})",
       "sprites/Bad.json: /fields/rect: expected whole pixels inside the picture's 8 x 8"},
      {R"({"type": "Sprite", "fields": {"rect": {"x": 0, "y": 0, "width": 4, "height": 8}}})",
       "sprites/Bad.json: /fields/texture: expected the picture the sprite is a region of"},
      {R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png", "pixelsPerUnit": 0,
          "rect": {"x": 0, "y": 0, "width": 4, "height": 8}}})",
       "sprites/Bad.json: /fields/pixelsPerUnit: expected a number above 0"},
      {R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png", "size": 3,
          "rect": {"x": 0, "y": 0, "width": 4, "height": 8}}})",
       "sprites/Bad.json: /fields/size: unknown field"},
      // Beyond any int: no number of pixels (and never cast to one).
      {R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png",
          "rect": {"x": 1e30, "y": 0, "width": 4, "height": 8}}})",
       "sprites/Bad.json: /fields/rect: expected whole pixels inside the picture's 8 x 8"},
      {R"({"type": "Sprite", "fields": {"texture": "sprites/RedBlue.png",
          "rect": {"x": 0, "y": 0, "width": 4, "height": 1e400}}})",
       "sprites/Bad.json: /fields/rect/height: the number 1e400 is too large to read"},
      {R"({"type": "Material", "fields": {}})",
       "sprites/Bad.json: /type: expected a sprite {\"type\": \"Sprite\", \"fields\": {...}}"},
  };
  for (const Case& c : cases) {
    // The same file is overwritten for each case, so the folder never holds more than one bad
    // file.
    Write("sprites/Bad.json", c.json);
    CheckReport report = CheckAssets(root_);
    // Has to stop the test here, because the next line takes the first error of the list.
    ASSERT_FALSE(report.errors.empty()) << c.error;
    EXPECT_EQ(report.errors.Lines().front(), c.error);
  }
  // A correct region under the same name clears the report, which shows that the errors came from
  // the file's content and not from the folder around it.
  WriteRegion("Bad", 0, 4);
  EXPECT_TRUE(CheckAssets(root_).errors.empty());
}

TEST_F(SpriteRegionTest, ARegionOfAPictureOutsideTheAssetsIsRefused) {
  Write("sprites/Escape.json",
        R"({"type": "Sprite", "fields": {"texture": "../outside.png",
            "rect": {"x": 0, "y": 0, "width": 4, "height": 8}}})");
  DataErrors errors;
  std::string whyNot;
  EXPECT_EQ(AssetCache::Current().Load<Sprite>("sprites/Escape", errors, whyNot), nullptr);
  ASSERT_FALSE(errors.empty());
  // The error points at the texture field, so the path that leaves the folder is what gets
  // refused, and the author of the file is told where it stands.
  EXPECT_EQ(errors.all().front().path, "/fields/texture");
}

}  // namespace
}  // namespace ember::test
