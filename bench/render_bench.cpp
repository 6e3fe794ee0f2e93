// Frame time of 500 sprites (the example's pictures, one in ten turned, lit by two lights, one
// with shadows from a few casters, with the game's post-processing) drawn by the opengl and the
// software SDL renderers in a hidden window, and offscreen; and of a burning floor (300 flames of
// one picture, sizes wobbling a little) with sprite batching on and off; and of the game itself
// (BM_GameFrame): the scene "Generator" after 10 s of the steady bot, its camera's post-processing
// layer included, at every quality level. Each frame is presented and one pixel read back, so the
// time is that of the finished frame (the GPU's work included); the counters give the main thread's
// CPU time of drawing (cpu_ms) and the pixels filled in screens (passes). Run under a display,
// e.g. a virtual one of its own:
//   bench/with_display.sh build/release/bench/render_bench
// or pinned like a phone's two cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 bench/with_display.sh build/release/bench/render_bench
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/bots.h"
#include "app/game_sounds.h"
#include "platform/data/asset_cache.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "platform/scenes/resources.h"
#include "platform/scenes/scene_manager.h"

namespace ember {
namespace {

constexpr int kSprites = 500;

void BuildScene(std::vector<std::unique_ptr<Mesh>>& meshes) {
  GameObject* camera = GameObject::Create("Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 0, -10});
  camera->AddComponent<Camera>()->renderingPath = RenderingPath::DeferredShading;
  // The game's own finishing pass.
  auto* post = camera->AddComponent<PostProcessLayer>();
  post->bloomIntensity = 0.6f;
  post->vignette = 0.4f;
  const char* pictures[] = {"sprites/Flame", "sprites/Locker", "sprites/Desk", "sprites/Book"};
  std::vector<Sprite*> sprites;
  DataErrors errors;
  std::string whyNot;
  for (const char* p : pictures)
    if (auto* s = AssetCache::Current().Load<Sprite>(p, errors, whyNot)) sprites.push_back(s);
  if (sprites.empty()) return;
  Random::InitState(7);
  for (int i = 0; i < kSprites; ++i) {
    GameObject* go = GameObject::Create("Sprite");
    go->transform().SetPosition(
        {Random::Range(-8.f, 8.f), Random::Range(-4.5f, 4.5f), Random::Range(-1.f, 1.f)});
    if (i % 10 == 0) go->transform().SetRotation(Random::Range(-30.f, 30.f));  // a few turn
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprites[static_cast<std::size_t>(i) % sprites.size()];
    r->sortingOrder = Random::Range(0, 4);
  }
  for (int i = 0; i < 8; ++i) {
    meshes.push_back(Mesh::Create("caster"));
    meshes.back()->SetVertices({{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}});
    meshes.back()->SetTriangles({0, 1, 2, 0, 2, 3});
    GameObject* go = GameObject::Create("Caster");
    go->transform().SetPosition({-6.f + 1.7f * static_cast<float>(i), -1.5f});
    go->AddComponent<MeshFilter>()->sharedMesh = meshes.back().get();
    go->AddComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  }
  GameObject* flame = GameObject::Create("Flame light");
  auto* light = flame->AddComponent<Light>();
  light->color = {1, 0.62f, 0.28f};
  light->intensity = 1.4f;
  light->range = 9;
  light->shadows = LightShadows::Soft;
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform().SetPosition({4, 3});
  lamp->AddComponent<Light>()->range = 5;
}

constexpr int kFlames = 300;

void BuildFlames(std::vector<std::unique_ptr<Mesh>>&) {
  GameObject* camera = GameObject::Create("Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 0, -10});
  camera->AddComponent<Camera>();
  DataErrors errors;
  std::string whyNot;
  Sprite* flame = AssetCache::Current().Load<Sprite>("sprites/Flame", errors, whyNot);
  if (!flame) return;
  Random::InitState(7);
  for (int i = 0; i < kFlames; ++i) {
    GameObject* go = GameObject::Create("Flame");
    go->transform().SetPosition({Random::Range(-8.f, 8.f), Random::Range(-4.5f, 4.5f), -1});
    float s = Random::Range(0.5f, 0.6f);
    go->transform().SetLocalScale({s, s, 1});
    go->AddComponent<SpriteRenderer>()->sprite = flame;
  }
}

using SceneBuilder = void (*)(std::vector<std::unique_ptr<Mesh>>&);

void DrawFrames(benchmark::State& state, SDL_Renderer* renderer, bool present,
                SceneBuilder build = BuildScene, int batching = -1) {
  Engine engine;
  QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
  QualitySettings::SetVSyncCount(0);
  std::vector<std::unique_ptr<Mesh>> meshes;
  build(meshes);
  RenderSystem render(renderer);
  if (batching >= 0) render.SetSpriteBatching(static_cast<SpriteBatching>(batching));
  render.DrawFrame();  // pictures rasterised before timing
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  for (auto _ : state) {
    render.DrawFrame();
    if (present) SDL_RenderPresent(renderer);
    // Reading a pixel back waits until the renderer has really finished the frame.
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
  state.SetLabel(std::string(QualitySettings::current().name) + ", " +
                 std::to_string(render.stats().renderers) + " drawn in " +
                 std::to_string(render.stats().drawCalls) + " draws");
}

std::unique_ptr<Window> OpenHidden(benchmark::State& state, const char* driver) {
  WindowOptions options;
  options.driver = driver;
  options.hidden = true;
  Result<std::unique_ptr<Window>> window = Window::Open(options);
  if (!window || (*window)->driver() != driver) {
    state.SkipWithError(window ? ("got the " + (*window)->driver() + " driver").c_str()
                               : window.error().c_str());
    return nullptr;
  }
  return std::move(*window);
}

void BM_WindowDriver(benchmark::State& state, const char* driver) {
  if (std::unique_ptr<Window> window = OpenHidden(state, driver))
    DrawFrames(state, window->renderer(), true);
}

void BM_Offscreen(benchmark::State& state) {
  auto surface = OffscreenSurface::Create(1280, 720);
  if (!surface) {
    state.SkipWithError(surface.error().c_str());
    return;
  }
  DrawFrames(state, (*surface)->renderer(), false);
}

// Arguments: the quality level, then the sprite batching (0 off, 1 turned only, 2 on).
void BM_FlamesWindow(benchmark::State& state, const char* driver) {
  if (std::unique_ptr<Window> window = OpenHidden(state, driver))
    DrawFrames(state, window->renderer(), true, BuildFlames, static_cast<int>(state.range(1)));
}

void BM_FlamesOffscreen(benchmark::State& state) {
  auto surface = OffscreenSurface::Create(1280, 720);
  if (!surface) {
    state.SkipWithError(surface.error().c_str());
    return;
  }
  DrawFrames(state, (*surface)->renderer(), false, BuildFlames, static_cast<int>(state.range(1)));
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Argument: the quality level (0 Ultra, 1 Medium, 2 Low).
void BM_GameFrame(benchmark::State& state, const char* driver) {
  std::unique_ptr<Window> window = OpenHidden(state, driver);
  if (!window) return;
  SDL_Renderer* renderer = window->renderer();
  ScriptedInput input;
  // The quality and vsync are the engine's, so they are chosen once it exists.
  Engine engine;
  QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
  QualitySettings::SetVSyncCount(0);
  Random::InitState(1);
  engine.SetInputSource(&input);
  if (app::LoadGameScene("Generator") == kNoScene) {
    state.SkipWithError("cannot load the scene Generator");
    return;
  }
  app::SteadyBot bot;
  app::BotDriver play(bot, input);
  for (int i = 0; i < 600; ++i) play.Frame(engine, 1.0 / 60);  // 10 s into the round
  RenderSystem render(renderer);
  // Pictures rasterised before timing, the steady scenery's at its exact size too.
  for (int i = 0; i < 40; ++i) render.DrawFrame();
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  double cpu = 0;
  for (auto _ : state) {
    double start = ThreadCpuSeconds();
    render.DrawFrame();
    SDL_RenderPresent(renderer);
    cpu += ThreadCpuSeconds() - start;
    // Reading a pixel back waits until the renderer has really finished the frame.
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
  // EMBER_BENCH_PICTURES=DIR keeps the frame as DIR/game_<level>.png, to compare by eye.
  if (const char* dir = std::getenv("EMBER_BENCH_PICTURES")) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                     shot->pitch) == 0) {
      std::string file = std::string(dir) + "/game_" + QualitySettings::current().name + ".png";
      IMG_SavePNG(shot, file.c_str());
    }
    if (shot) SDL_FreeSurface(shot);
  }
  double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["cpu_ms"] = cpu * 1000 / frames;
  state.counters["passes"] = render.stats().screenPasses;
  state.counters["world"] = render.stats().worldPasses;
  state.counters["light"] = render.stats().lightPasses;
  state.counters["post"] = render.stats().postPasses;
  state.SetLabel(std::string(QualitySettings::current().name) + ", " +
                 std::to_string(render.stats().renderers) + " drawn in " +
                 std::to_string(render.stats().drawCalls) + " draws");
}

BENCHMARK_CAPTURE(BM_GameFrame, opengl, "opengl")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_GameFrame, software, "software")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_CAPTURE(BM_FlamesWindow, opengl, "opengl")
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FlamesWindow, software, "software")
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlamesOffscreen)
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond);

// Argument: the quality level (0 Ultra, 1 Medium, 2 Low).
BENCHMARK_CAPTURE(BM_WindowDriver, opengl, "opengl")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowDriver, software, "software")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offscreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ember

int main(int argc, char** argv) {
  ember::Debug::SetEchoToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // SDL is left to the exit: SDL_Quit unloads the X libraries, and what they still hold would
  // then read as leaks to LeakSanitizer.
  return 0;
}
