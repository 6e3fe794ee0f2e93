// The command line a player types: plain `ember [options]` plays, commands keep their own options.
#include <gtest/gtest.h>

#include "app/run_ember.h"

namespace {
using ember::testing_app::RunEmber;

TEST(CommandLine, OptionsWithoutACommandArePlaysOptions) {
  struct Case {
    const char* args;
    int exitCode;
    const char* saying;
  };
  const Case cases[] = {
      // No display here: play says so and points at the headless commands.
      {"", 1, "ember sim"},
      {"--settings /nonexistent/settings.json", 1, "ember screenshot"},
      {"--assets \"" EMBER_ASSETS_DIR "\" --seed 3", 1, "cannot open a window"},
      {"--version", 0, "ember "},
      {"--help", 0, "Subcommands:"},
      {"--frobnicate", 109, "--frobnicate"},
  };
  for (const Case& c : cases) {
    auto run = RunEmber(c.args, "SDL_VIDEODRIVER=dummy ");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.saying), std::string::npos) << c.args << "\n" << run.out;
  }
}

TEST(CommandLine, AScreenshotSizeIsTwoNumbersOfAtMostFiveDigits) {
  for (const char* size : {"1280x", "x720", "123456x2", "12ax34", "10x10x10", "-5x5", "1280 720"}) {
    auto run =
        RunEmber(std::string("screenshot --seconds 0 --out /dev/null --size \"") + size + "\"");
    EXPECT_EQ(run.exitCode, 1) << size;
    EXPECT_NE(run.out.find("--size must look like 1280x720"), std::string::npos) << size << run.out;
  }
}

}  // namespace
