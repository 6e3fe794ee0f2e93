// Shared text styles: a style reaches its text every time the text is switched on, a text
// without a style keeps its own look, and the game's styles load from their data files.
#include "ui/text_style.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/engine.h"
#include "platform/render/font_cache.h"
#include "platform/render/text.h"
#include "ui/text_style_behaviour.h"

namespace ember {
namespace {

class TextStyleTest : public ::testing::Test {
 protected:
  // A size-14 text with a style behaviour, built switched off like a hidden screen.
  void SetUp() override {
    go = GameObject::Create("Label");
    go->SetActive(false);
    text = go->AddComponent<Text>();
    text->fontSize = 14;
    text->lineSpacing = 0.9f;
    text->font = "DejaVu Serif";
    behaviour = go->AddComponent<TextStyleBehaviour>();
    style.name = "Rubrik";
    style.Font = "DejaVu Sans";
    style.Size = 40;
    style.LineSpacing = 1.2f;
  }

  Engine engine;
  TextStyle style;
  GameObject* go = nullptr;
  Text* text = nullptr;
  TextStyleBehaviour* behaviour = nullptr;
};

TEST_F(TextStyleTest, AppliedWhenEnabledAndAgainAfterAnEdit) {
  behaviour->Style = &style;
  go->SetActive(true);
  EXPECT_EQ(text->fontSize, 40);
  EXPECT_FLOAT_EQ(text->lineSpacing, 1.2f);
  EXPECT_EQ(text->font, "DejaVu Sans");

  // The screen hides, the style is edited, the screen shows again.
  go->SetActive(false);
  style.Size = 52;
  style.LineSpacing = 1.5f;
  style.FontStyle = FontStyle::Bold;
  EXPECT_EQ(text->fontSize, 40);
  go->SetActive(true);
  EXPECT_EQ(text->fontSize, 52);
  EXPECT_FLOAT_EQ(text->lineSpacing, 1.5f);
  EXPECT_EQ(text->fontStyle, FontStyle::Bold);

  // Switching the component itself off and on does the same.
  style.Size = 60;
  behaviour->SetEnabled(false);
  behaviour->SetEnabled(true);
  EXPECT_EQ(text->fontSize, 60);
}

TEST_F(TextStyleTest, WithoutAStyleTheTextKeepsItsDesign) {
  go->SetActive(true);
  EXPECT_EQ(text->fontSize, 14);
  EXPECT_FLOAT_EQ(text->lineSpacing, 0.9f);
  EXPECT_EQ(text->font, "DejaVu Serif");
}

TEST_F(TextStyleTest, AStyleWithoutAFontKeepsTheTextsFont) {
  style.Font.clear();
  behaviour->Style = &style;
  go->SetActive(true);
  EXPECT_EQ(text->font, "DejaVu Serif");
  EXPECT_EQ(text->fontSize, 40);
}

TEST(TextStyleFingerprint, FollowsNameFontSizeAndSpacing) {
  auto fingerprint = [](void (*edit)(TextStyle&)) {
    TextStyle s;
    s.name = "Rubrik";
    s.Font = "DejaVu Sans";
    s.Size = 40;
    s.LineSpacing = 1.2f;
    if (edit) edit(s);
    return s.GetFingerprint();
  };
  const std::int32_t original = fingerprint(nullptr);
  EXPECT_EQ(fingerprint(nullptr), original);
  struct Edit {
    const char* what;
    void (*apply)(TextStyle&);
  };
  const Edit edits[] = {
      {"name", [](TextStyle& s) { s.name = "Knapp"; }},
      {"font", [](TextStyle& s) { s.Font = "DejaVu Sans Mono"; }},
      {"size", [](TextStyle& s) { s.Size = 41; }},
      {"spacing", [](TextStyle& s) { s.LineSpacing = 1.25f; }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    EXPECT_NE(fingerprint(e.apply), original);
  }

  // And it is the value authoring tools compute: H(name) XOR (H(font) * 10 + Size * 1337 +
  // trunc(LineSpacing * 51613)) in 32-bit wrap-around arithmetic, H being the platform's
  // string hash. The size and spacing part is worked out by hand for each case.
  auto hash = [](const std::string& s) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(s));
  };
  struct Case {
    std::int32_t size;
    float lineSpacing;
    std::int32_t sizeAndSpacing;
  } cases[] = {
      {40, 1.2f, 53480 + 61935},  // 61935.6 truncated
      {1, 0, 1337},
      {0, 1, 51613},
      {0, -1.2f, -61935},              // toward zero
      {2'000'000, 1, -1'620'915'683},  // 2 674 051 613 wraps past 2^31
  };
  for (const char* name : {"Rubrik", "Knapp"}) {
    for (const Case& c : cases) {
      TextStyle s;
      s.name = name;
      s.Font = "DejaVu Sans";
      s.Size = c.size;
      s.LineSpacing = c.lineSpacing;
      const std::uint32_t mix = hash(s.Font) * 10u + static_cast<std::uint32_t>(c.sizeAndSpacing);
      EXPECT_EQ(s.GetFingerprint(), static_cast<std::int32_t>(hash(name) ^ mix))
          << name << " " << c.size << " " << c.lineSpacing;
    }
  }
}

// The styles the screens use, sized for the 1920x1080 canvas and set in DejaVu Sans.
TEST(GameTextStyles, LoadWithReadableSizesInAnInstalledFont) {
  Engine engine;
  SetAssetRoot(EMBER_ASSETS_DIR);
  for (const char* name : {"Rubrik", "Underrubrik", "Brödtext", "Knapp", "Siffror", "Liten"}) {
    SCOPED_TRACE(name);
    DataErrors errors;
    std::string whyNot;
    auto* style =
        AssetCache::Current().Load<TextStyle>(std::string("data/styles/") + name, errors, whyNot);
    ASSERT_NE(style, nullptr) << whyNot;
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(style->name, name);
    // At least 3 % of the canvas height: legible on a phone held sideways.
    EXPECT_GE(style->Size, 32);
    EXPECT_LE(style->Size, 120);
    EXPECT_GE(style->LineSpacing, 1.0f);
    const std::string file = FontCache::FindFontFile(style->Font, false);
    EXPECT_NE(file.find("DejaVuSans"), std::string::npos) << file;
  }
  SetAssetRoot({});
}

}  // namespace
}  // namespace ember
