// `ember check [DIR]`: validates every data file of an assets folder (default: the game's) and
// exits non-zero when any has an error. `--list-sounds` prints the names of the game's sounds.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/command.h"
#include "platform/data/asset_paths.h"
#include "platform/data/data_check.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"

namespace ember::app {
namespace {

struct CheckOptions {
  std::string dir;
  bool listSounds = false;
};

void RunCheck(const CheckOptions& options) {
  std::filesystem::path root =
      options.dir.empty() ? AssetRoot() : std::filesystem::path(options.dir);
  Debug::SetEchoToStderr(false);  // the report is the output
  Engine engine;
  if (options.listSounds) {
    SetAssetRoot(root);
    for (const std::string& name : RegisteredSoundNames()) std::cout << name << '\n';
    return;
  }
  CheckReport report = CheckAssets(root);
  for (const std::string& line : report.errors.Lines()) std::cerr << line << '\n';
  if (!report.errors.empty()) {
    std::cerr << report.filesChecked << " files checked, " << report.errors.size()
              << (report.errors.size() == 1 ? " error" : " errors") << '\n';
    throw CLI::RuntimeError(1);
  }
  std::cout << report.filesChecked << " files checked, no errors\n";
}

void AddCheckCommand(CLI::App& app) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* check = app.add_subcommand("check", "Validate every data file in the assets folder");
  check->add_option("dir", options->dir, "Assets folder to check (default: the game's)");
  check->add_flag("--list-sounds", options->listSounds,
                  "Print the names of the game's sounds, one a line");
  check->callback([options] { RunCheck(*options); });
}

const bool kRegistered = RegisterCommand({"check", 80, &AddCheckCommand});

}  // namespace
}  // namespace ember::app
