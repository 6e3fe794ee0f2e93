// What the game does before its first frame, headless:
//   BM_LoadGameScene       the sounds node from the sound list (its files decoded on a few
//                          threads) and the game scene "Generator", in a fresh engine
//   BM_ReadSoundFiles/N    the sound list's files read and decoded on N threads
//   BM_LoadSprites/cached  every sprite under sprites/ loaded with the build's outline cache;
//   BM_LoadSprites/decoded the same from a copy of the folder without it (each picture decoded)
//   BM_FirstFrame          the scene loaded and its first frame drawn into a 1280 x 720
//                          offscreen surface (the software renderer): every texture rasterised
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_list.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_outline_cache.h"
#include "platform/scenes/scene_manager.h"

namespace {

namespace fs = std::filesystem;

bool LoadGame() {
  ember::Random::InitState(1);
  return ember::BuildSoundsNode(EMBER_ASSETS_DIR) &&
         ember::SceneManager::LoadScene("Generator") != ember::kNoScene;
}

void BM_LoadGameScene(benchmark::State& state) {
  ember::Debug::SetEchoToStderr(false);
  ember::SetAssetRoot(EMBER_ASSETS_DIR);
  std::unique_ptr<ember::Engine> engine;
  for (auto _ : state) {
    state.PauseTiming();  // the last engine's teardown is not start-up
    engine.reset();
    state.ResumeTiming();
    engine = std::make_unique<ember::Engine>();
    if (!LoadGame()) return state.SkipWithError("cannot load the scene Generator");
  }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

void BM_ReadSoundFiles(benchmark::State& state) {
  for (auto _ : state) {
    ember::SoundFiles files =
        ember::ReadSoundFiles(EMBER_ASSETS_DIR, static_cast<int>(state.range(0)));
    if (files.read.empty()) return state.SkipWithError("no sound files");
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_ReadSoundFiles)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// A copy of the build's sprites without the outline cache.
fs::path UncachedSprites() {
  fs::path root = fs::temp_directory_path() / "ember_startup_bench_sprites";
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(EMBER_ASSETS_DIR) / "sprites", root / "sprites", fs::copy_options::recursive);
  return root;
}

void LoadSprites(benchmark::State& state, bool cached) {
  ember::Debug::SetEchoToStderr(false);
  fs::path root = cached ? fs::path(EMBER_ASSETS_DIR) : UncachedSprites();
  ember::SetAssetRoot(root);
  if (cached && ember::SpriteOutlineCache::OfAssetRoot().size() == 0)
    return state.SkipWithError("the build made no outline cache");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root / "sprites"))
    names.push_back("sprites/" + entry.path().filename().string());
  ember::Engine engine;
  for (auto _ : state) {
    ember::AssetCache cache;  // its own, so every sprite is loaded afresh
    for (const std::string& name : names) {
      ember::DataErrors errors;
      std::string whyNot;
      if (!cache.Load<ember::Sprite>(name, errors, whyNot))
        return state.SkipWithError(("cannot load " + name).c_str());
    }
  }
  state.counters["sprites"] = static_cast<double>(names.size());
  ember::SetAssetRoot({});
  if (!cached) fs::remove_all(root);
}
BENCHMARK_CAPTURE(LoadSprites, cached, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSprites, decoded, false)->Unit(benchmark::kMillisecond);

void BM_FirstFrame(benchmark::State& state) {
  ember::Debug::SetEchoToStderr(false);
  ember::SetAssetRoot(EMBER_ASSETS_DIR);
  std::unique_ptr<ember::Engine> engine;
  std::unique_ptr<ember::OffscreenSurface> surface;
  for (auto _ : state) {
    state.PauseTiming();  // the last frame's teardown is not start-up
    engine.reset();
    surface.reset();
    state.ResumeTiming();
    ember::Result<std::unique_ptr<ember::OffscreenSurface>> made =
        ember::OffscreenSurface::Create(1280, 720);
    if (!made) return state.SkipWithError(made.error().c_str());
    surface = std::move(*made);
    engine = std::make_unique<ember::Engine>();
    engine->AddSystem<ember::RenderSystem>(surface->renderer());
    if (!LoadGame()) return state.SkipWithError("cannot load the scene Generator");
    engine->RunFrames(1, 1.0 / 60);
  }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
