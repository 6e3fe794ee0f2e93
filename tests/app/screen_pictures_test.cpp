// The main menu, the intro cutscene and the HUD 1000 m into a round, drawn at a phone held
// upright and at an ultra-wide screen, compared with pictures checked by eye (golden/*.png): the
// look of the layouts that the shape test only measures. Pixels may differ by a little (rasteriser
// rounding); a few may differ more (edges). EMBER_UPDATE_GOLDEN=1 rewrites the pictures; look
// at them before committing them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "menu_screens.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/render_system.h"

namespace ember::testing_app {
namespace {

constexpr int kChannelTolerance = 12;       // of 255
constexpr double kOffPixelsAllowed = 0.01;  // fraction of the picture

class ScreenPictures : public MenuScreens, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  void SetUp() override {
    MenuScreens::SetUp();
    if (HasFatalFailure()) return;
    const ScreenShape shape = GetParam();
    Screen::SetSize(shape.width, shape.height);
    Result<std::unique_ptr<OffscreenSurface>> made =
        OffscreenSurface::Create(shape.width, shape.height);
    ASSERT_TRUE(made) << made.error();
    surface = std::move(*made);
  }
  // Draws what is shown and compares it with golden/NAME_WxH.png.
  void ExpectLooksAsChecked(const std::string& name) {
    // Only now: the frames before only move the screen into place.
    engine.AddSystem<RenderSystem>(surface->renderer())->DrawFrame();
    const std::string file = name + "_" + ShapeName(GetParam()) + ".png";
    const std::string golden = std::string(EMBER_SOURCE_DIR) + "/tests/app/golden/" + file;
    const std::string actual = std::string(EMBER_BINARY_DIR) + "/screen_" + file;
    Result<void> saved = surface->SavePng(actual);
    ASSERT_TRUE(saved) << saved.error();
    if (std::getenv("EMBER_UPDATE_GOLDEN")) {
      saved = surface->SavePng(golden);
      ASSERT_TRUE(saved) << saved.error();
    }
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    ASSERT_NE(loaded, nullptr) << "no golden picture " << file
                               << "; run with EMBER_UPDATE_GOLDEN=1 and check " << actual
                               << " by eye";
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(expected->w, surface->width());
    ASSERT_EQ(expected->h, surface->height());
    SDL_Surface* drawn = surface->surface();
    int off = 0, worst = 0;
    for (int y = 0; y < expected->h; ++y) {
      const auto* want = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
      const auto* got = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(drawn->pixels) +
                                                        y * drawn->pitch);
      for (int x = 0; x < expected->w; ++x) {
        Uint8 r, g, b, a, r2, g2, b2, a2;
        SDL_GetRGBA(want[x], expected->format, &r, &g, &b, &a);
        SDL_GetRGBA(got[x], drawn->format, &r2, &g2, &b2, &a2);
        const int d = std::max({std::abs(r2 - r), std::abs(g2 - g), std::abs(b2 - b)});
        worst = std::max(worst, d);
        if (d > kChannelTolerance) ++off;
      }
    }
    SDL_FreeSurface(expected);
    const double fraction = static_cast<double>(off) / (surface->width() * surface->height());
    EXPECT_LE(fraction, kOffPixelsAllowed)
        << file << ": " << off << " pixels differ by more than " << kChannelTolerance << " (worst "
        << worst << "); see " << actual;
  }

  std::unique_ptr<OffscreenSurface> surface;
};

TEST_P(ScreenPictures, TheMainMenuLooksAsChecked) {
  ShowMainMenu(false);
  ExpectLooksAsChecked("menu");
}

TEST_P(ScreenPictures, TheIntroCutsceneLooksAsChecked) {
  ShowCutscene("CutsceneIntro");
  ExpectLooksAsChecked("cutscene");
}

TEST_P(ScreenPictures, TheHudFarIntoARoundLooksAsChecked) {
  ShowHudFarIn(false);
  ExpectLooksAsChecked("hud");
}

TEST_P(ScreenPictures, TheFirstRoundWithItsHintLooksAsChecked) {
  ShowHudWithHint(true);
  ExpectLooksAsChecked("hud_hint");
}

INSTANTIATE_TEST_SUITE_P(TwoShapes, ScreenPictures,
                         ::testing::Values(ScreenShape{1080, 2340}, ScreenShape{2560, 1080}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           return ShapeName(info.param);
                         });

}  // namespace
}  // namespace ember::testing_app
