// The ember executable: play in a window, simulate headless, and the tools.
// Commands register themselves (see command.h); plain `ember` means `ember play`.
// A command reports failure by throwing CLI::RuntimeError(exitCode).
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "app/command.h"
#include "platform/asset_paths.h"

int main(int argc, char** argv) {
  CLI::App app{"ember: steer a living flame through a school at night"};
  app.set_version_flag("--version", std::string("ember ") + EMBER_VERSION);
  app.require_subcommand(0, 1);
  // Where the data files live; without it EMBER_ASSETS, then the build's assets folder.
  app.add_option_function<std::string>(
      "--assets", [](const std::string& dir) { ember::SetAssetRoot(dir); },
      "Folder of the game's data files (scenes, templates, sounds)");
  bool hasPlay = false;
  for (const auto& command : ember::app::Commands()) {
    command.add(app);
    hasPlay = hasPlay || std::string(command.name) == "play";
  }
  std::vector<char*> args(argv, argv + argc);
  std::string play = "play";
  if (argc == 1 && hasPlay) args.push_back(play.data());
  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}
