// The size an SVG file declares is read without drawing it, and it is the size the picture is
// drawn at; whatever is not certain is left to drawing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/render/svg_size.h"

namespace ember::test {
namespace {

// One SVG text and the size expected from it. No expected size means that the reader must decline
// and leave the picture to be drawn, which is a valid answer and not a failure. The name becomes
// part of the test's name, so it has to be unique and made of letters and digits.
struct SizeCase {
  const char* name;
  std::string text;
  std::optional<SvgSize> expected;
};

class SvgSizeCases : public ::testing::TestWithParam<SizeCase> {};

const char* kNs = "xmlns=\"http://www.w3.org/2000/svg\"";

// Wraps the attributes in a root element, with any text given in `before` ahead of it. The rect
// inside has a width and height of its own, 5 x 7, which must never be taken for the picture's.
std::string Svg(const std::string& attributes, const std::string& before = "") {
  return before + "<svg " + kNs + " " + attributes + "><rect width=\"5\" height=\"7\"/></svg>";
}

TEST_P(SvgSizeCases, AreReadAsSdlDrawsThem) {
  const SizeCase& c = GetParam();
  std::optional<SvgSize> size = ReadSvgSize(c.text);
  ASSERT_EQ(size.has_value(), c.expected.has_value()) << c.text;
  // Both sides agree that there is no size, so there is nothing to compare with a drawing.
  if (!size) return;
  EXPECT_EQ(size->width, c.expected->width);
  EXPECT_EQ(size->height, c.expected->height);
  // The picture drawn at its own size has the size read.
  SDL_RWops* rw = SDL_RWFromConstMem(c.text.data(), static_cast<int>(c.text.size()));
  SDL_Surface* drawn = IMG_LoadSVG_RW(rw);
  // SDL_image leaves the stream open after loading an SVG from it. It is closed before the ASSERT,
  // so a failed drawing does not leak it.
  SDL_RWclose(rw);
  ASSERT_NE(drawn, nullptr) << IMG_GetError();
  EXPECT_EQ(drawn->w, size->width);
  EXPECT_EQ(drawn->h, size->height);
  SDL_FreeSurface(drawn);
}

// Fractions round up: 10.5 x 20.2 gives 11 x 21. A missing side is taken from the viewBox as it
// stands, not scaled: width 80 with a 40 x 30 viewBox gives 80 x 30. A side that is written but
// not usable, such as 50% or 0, gives no size even when there is a viewBox.
INSTANTIATE_TEST_SUITE_P(
    Svg, SvgSizeCases,
    ::testing::Values(
        SizeCase{"WidthHeightAndViewBox", Svg(R"(width="100" height="300" viewBox="0 0 100 300")"),
                 SvgSize{100, 300}},
        SizeCase{"FractionsRoundUp", Svg(R"(width="10.5" height="20.2")"), SvgSize{11, 21}},
        SizeCase{"PixelsAndExponents", Svg(R"(width="12px" height="1e1")"), SvgSize{12, 10}},
        SizeCase{"OnlyAViewBox", Svg(R"(viewBox="0 0 33.3 44")"), SvgSize{34, 44}},
        SizeCase{"AMissingSideFromTheViewBox", Svg(R"(viewBox="0,0,40,30" width="80")"),
                 SvgSize{80, 30}},
        SizeCase{"SingleQuotesAndSpaces", Svg(R"(height = '24' width = '32')"), SvgSize{32, 24}},
        SizeCase{"AfterDeclarationCommentAndDoctype",
                 Svg(R"(width="64" height="48")",
                     "<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE "
                     "svg>\n"),
                 SvgSize{64, 48}},
        SizeCase{"OtherAttributesEndingInWidth", Svg(R"(stroke-width="3" width="16" height="8")"),
                 SvgSize{16, 8}},
        SizeCase{"Inches", Svg(R"(width="2in" height="1in")"), std::nullopt},
        SizeCase{"Percent", Svg(R"(width="50%" height="20" viewBox="0 0 30 40")"), std::nullopt},
        SizeCase{"ZeroWidth", Svg(R"(width="0" height="20" viewBox="0 0 30 40")"), std::nullopt},
        SizeCase{"NoSize", Svg(""), std::nullopt},
        SizeCase{"NotANumber", Svg(R"(width="ten" height="20")"), std::nullopt},
        SizeCase{"AnotherElement", "<svgx width=\"10\" height=\"10\"></svgx>", std::nullopt},
        SizeCase{"SvgInsideAnotherElement", "<html><svg width=\"10\" height=\"10\"></svg></html>",
                 std::nullopt},
        SizeCase{"NoMarkup", "not a picture", std::nullopt}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// The same comparison for the game's own pictures, none of which may fall back to drawing to learn
// its size.
TEST(SvgSize, EveryGameSpriteDeclaresTheSizeItIsDrawnAt) {
  int pictures = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(EMBER_ASSETS_DIR) + "/sprites")) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<SvgSize> size = ReadSvgSize(text.str());
    // Stops here because the size is dereferenced below.
    ASSERT_TRUE(size);
    SDL_Surface* drawn = IMG_Load(entry.path().c_str());
    ASSERT_NE(drawn, nullptr) << IMG_GetError();
    EXPECT_EQ(drawn->w, size->width);
    EXPECT_EQ(drawn->h, size->height);
    SDL_FreeSurface(drawn);
    ++pictures;
  }
  // Keeps the test from passing on an empty or wrong folder.
  EXPECT_GT(pictures, 30);
}

}  // namespace
}  // namespace ember::test
