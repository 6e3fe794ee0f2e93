// The ember executable: play in a window, simulate headless, and the tools.
// Commands register themselves (see command.h); with no command `ember [OPTIONS]` means
// `ember play [OPTIONS]`, so `ember --settings FILE` plays with that settings file.
// A command reports failure by throwing CLI::RuntimeError(exitCode).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command.h"
#include "platform/data/asset_paths.h"

// What escapes the commands is a fault of the program: std::terminate shows it and stops.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  CLI::App app{"ember: steer a living flame through a school at night"};
  app.set_version_flag("--version", std::string("ember ") + EMBER_VERSION);
  app.require_subcommand(0, 1);
  // Where the data files live; without it EMBER_ASSETS, then an installed game's own assets
  // (../share/ember/assets beside the executable), then the build's assets folder.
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
  if (hasPlay) {
    // Skip the program's own options; the first other word is either a command or play's.
    std::size_t at = 1;
    while (at < args.size()) {
      std::string word = args[at];
      if (word == "--assets")
        at += 2;
      else if (word.rfind("--assets=", 0) == 0)
        at += 1;
      else
        break;
    }
    at = std::min(at, args.size());
    bool helpOrVersion = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
      std::string word = args[i];
      helpOrVersion = helpOrVersion || word == "-h" || word == "--help" || word == "--version";
    }
    bool isCommand = false;
    if (at < args.size())
      for (const auto& command : ember::app::Commands())
        isCommand = isCommand || std::string(command.name) == args[at];
    if (!isCommand && !helpOrVersion)
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), play.data());
  }
  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return 0;
}
