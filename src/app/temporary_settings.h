#pragma once
// A settings file of the run's own, so that a simulated or replayed round never touches the
// player's record. Opened as the stored settings; removed with its folder at the end.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/result.h"

namespace ember::app {

class TemporarySettings {
 public:
  // `name` names the folder ("ember-sim"), the process id makes it unique.
  static Result<std::unique_ptr<TemporarySettings>> Make(const std::string& name);
  ~TemporarySettings();
  TemporarySettings(const TemporarySettings&) = delete;
  TemporarySettings& operator=(const TemporarySettings&) = delete;
  std::filesystem::path file() const { return dir_ / "settings.json"; }

 private:
  explicit TemporarySettings(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::filesystem::path dir_;
};

}  // namespace ember::app
