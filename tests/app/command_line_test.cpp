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

}  // namespace
