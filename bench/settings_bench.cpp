// What saving the stored settings costs: the game saves after every change of a setting, and
// each save writes a temporary file, flushes it to disk and renames it over the old one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/debug.h"
#include "platform/prefs/player_prefs.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

void BM_SaveGameSettings(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  const fs::path folder =
      fs::temp_directory_path() / ("ember_settings_bench_" + std::to_string(::getpid()));
  PlayerPrefs::Open(folder / "settings.json");
  PlayerPrefs::SetFloat("highscore", 1234.5f);
  PlayerPrefs::SetInt("musicMuted", 0);
  PlayerPrefs::SetFloat("musicVolume", 0.8f);
  PlayerPrefs::SetFloat("SfxVolume", 0.8f);
  PlayerPrefs::SetInt("SfxMuted", 0);
  PlayerPrefs::SetInt("saveBattery", 1);
  PlayerPrefs::SetString("quality", "Medium");
  for (auto _ : state)
    if (!PlayerPrefs::Save()) state.SkipWithError("the save failed");
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
BENCHMARK(BM_SaveGameSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
