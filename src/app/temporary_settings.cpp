/*
 * Makes a per-process folder under the system's temporary directory and deletes it when the owning
 * object dies.
 */
#include "app/temporary_settings.h"

#include <unistd.h>

#include <system_error>

#include "platform/prefs/player_prefs.h"

namespace ember::app {
namespace fs = std::filesystem;

Result<std::unique_ptr<TemporarySettings>> TemporarySettings::Make(const std::string& name) {
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec) / (name + "-" + std::to_string(getpid()));
  // create_directories returns false for a folder that already exists, so a leftover with the same
  // name must go first.
  fs::remove_all(dir, ec);
  if (!fs::create_directories(dir, ec))
    return Failure{"cannot make a folder for the settings: " + ec.message()};
  return std::unique_ptr<TemporarySettings>(new TemporarySettings(dir));
}

TemporarySettings::~TemporarySettings() {
  PlayerPrefs::Close();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

}  // namespace ember::app
