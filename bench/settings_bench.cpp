// What saving the stored settings costs: the game saves after every change of a setting, and
// each write puts a temporary file on disk and renames it over the old one. The writes happen
// on the settings' writer thread; what the main thread pays for a change is measured apart.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "flow/game_session.h"
#include "platform/engine/debug.h"
#include "platform/prefs/player_prefs.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
  return fs::temp_directory_path() / ("ember_settings_bench_" + std::to_string(::getpid()));
}

void StoreTheGamesSettings() {
  PlayerPrefs::SetFloat("highscore", 1234.5f);
  PlayerPrefs::SetInt("musicMuted", 0);
  PlayerPrefs::SetFloat("musicVolume", 0.8f);
  PlayerPrefs::SetFloat("SfxVolume", 0.8f);
  PlayerPrefs::SetInt("SfxMuted", 0);
  PlayerPrefs::SetInt("saveBattery", 1);
  PlayerPrefs::SetString("quality", "Medium");
}

// One save written: handed to the writer and waited for.
void BM_SaveGameSettings(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  const fs::path folder = BenchFolder();
  PlayerPrefs::Open(folder / "settings.json");
  StoreTheGamesSettings();
  for (auto _ : state)
    if (!PlayerPrefs::Save() || !PlayerPrefs::Flush()) state.SkipWithError("the save failed");
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
BENCHMARK(BM_SaveGameSettings)->Unit(benchmark::kMicrosecond);

// A music slider dragged for two seconds: the volume changes once a frame at 60 fps, 120 times,
// and each change goes through the session's setter, which stores it at once. Only the main
// thread's time inside the setter counts (the time between frames does not); the reported time
// is the mean per change, with the median and the slowest change beside it.
void BM_DraggedMusicSlider(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kChanges = 120;
  constexpr auto kFrame = std::chrono::microseconds(16667);
  Debug::SetEchoToStderr(false);
  const fs::path folder = BenchFolder();
  PlayerPrefs::Open(folder / "settings.json");
  StoreTheGamesSettings();
  GameSession& session = GameSession::Instance();
  std::vector<double> changes;
  for (auto _ : state) {
    double drag = 0;
    Clock::time_point frame = Clock::now();
    for (int i = 0; i < kChanges; ++i) {
      const Clock::time_point start = Clock::now();
      session.SetMusicVolume(static_cast<float>(i) / kChanges);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      drag += seconds;
      changes.push_back(seconds);
      frame += kFrame;
      std::this_thread::sleep_until(frame);
    }
    state.SetIterationTime(drag / kChanges);
  }
  std::sort(changes.begin(), changes.end());
  if (!changes.empty()) {
    state.counters["median_us"] = changes[changes.size() / 2] * 1e6;
    state.counters["slowest_us"] = changes.back() * 1e6;
  }
  PlayerPrefs::Close();
  fs::remove_all(folder);
}
BENCHMARK(BM_DraggedMusicSlider)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
