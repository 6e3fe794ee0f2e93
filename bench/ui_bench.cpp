// UI drawing: a screen of 200 controls (100 buttons' pictures, 100 texts, a few with sprites)
// drawn offscreen by the software renderer at 1280x720, frame after frame; the same screen with
// one text changing every frame (the counters show the rasterisations per frame: one, not 100);
// the empty frame for comparison; and the layout alone. Only the draw is timed (no game update
// runs).
//   build/release/bench/ui_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/canvas.h"
#include "platform/controls/image.h"
#include "platform/controls/rect_transform.h"
#include "platform/controls/ui_layout.h"
#include "platform/data/asset_cache.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/render/font_cache.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/render_system.h"
#include "platform/render/text.h"

namespace ember {
namespace {

constexpr int kColumns = 10, kRows = 10;  // 100 buttons, each with a text: 200 controls

struct UiScreen {
  std::vector<Text*> texts;
};

RectTransform* Element(Transform& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

UiScreen BuildScreen(bool withControls) {
  UiScreen screen;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  if (!withControls) return screen;
  DataErrors errors;
  std::string whyNot;
  Sprite* knob = AssetCache::Current().Load<Sprite>("sprites/UiKnob", errors, whyNot);
  const float cellW = 1920.f / kColumns, cellH = 1080.f / kRows;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      Vector2 corner{static_cast<float>(col) / kColumns, static_cast<float>(row) / kRows};
      RectTransform* cell = Element(canvas->transform(), "Button", corner, corner,
                                    {cellW / 2, cellH / 2}, {cellW - 12, cellH - 12});
      auto* image = cell->gameObject()->AddComponent<Image>();
      image->color = {0.22f, 0.3f, 0.4f, 1};
      // One in five shows a picture instead of a plain colour.
      if ((row * kColumns + col) % 5 == 0) image->sprite = knob;
      auto* button = cell->gameObject()->AddComponent<Button>();
      button->targetGraphic = image;
      RectTransform* label = Element(cell->transform(), "Label", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
      auto* text = label->gameObject()->AddComponent<Text>();
      text->text = "Knapp " + std::to_string(row * kColumns + col) + " – ä";
      text->fontSize = 26;
      text->alignment = TextAnchor::MiddleCenter;
      screen.texts.push_back(text);
    }
  }
  return screen;
}

// Times RenderSystem::DrawFrame only; `change` is called before every frame.
template <class Change>
void RunFrames(benchmark::State& state, bool withControls, Change change) {
  Debug::SetEchoToStderr(false);
  Result<std::unique_ptr<OffscreenSurface>> made = OffscreenSurface::Create(1280, 720);
  if (!made) {
    state.SkipWithError(made.error().c_str());
    return;
  }
  std::unique_ptr<OffscreenSurface> surface = std::move(*made);
  Engine engine;
  UiScreen screen = BuildScreen(withControls);
  auto* system = engine.AddSystem<RenderSystem>(surface->renderer());
  engine.RunFrames(1);  // the first frame rasterises every text and loads the pictures
  FontCache& fonts = system->fonts();
  const int before = fonts.rasterisations();
  long frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change(screen, frame++);
    state.ResumeTiming();
    system->DrawFrame();
  }
  state.counters["rasterisations_per_frame"] = benchmark::Counter(
      static_cast<double>(fonts.rasterisations() - before) / static_cast<double>(frame));
  state.counters["draw_calls"] = static_cast<double>(system->stats().drawCalls);
}

void BM_EmptyFrame(benchmark::State& state) {
  RunFrames(state, false, [](UiScreen&, long) {});
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_UiScreen200Controls(benchmark::State& state) {
  RunFrames(state, true, [](UiScreen&, long) {});
}
BENCHMARK(BM_UiScreen200Controls)->Unit(benchmark::kMicrosecond);

void BM_UiScreenOneTextChanging(benchmark::State& state) {
  RunFrames(state, true, [](UiScreen& s, long frame) {
    if (!s.texts.empty()) s.texts[17]->text = std::to_string(frame) + " meter";
  });
}
BENCHMARK(BM_UiScreenOneTextChanging)->Unit(benchmark::kMicrosecond);

// Our own share of a frame: laying the 200 controls out (what drawing and every hit test do).
void BM_UiLayout200Controls(benchmark::State& state) {
  Engine engine;
  BuildScreen(true);
  UiLayout layout;
  for (auto _ : state) {
    layout.Build(1280, 720);
    benchmark::DoNotOptimize(layout.nodes().data());
  }
  state.counters["nodes"] = static_cast<double>(layout.nodes().size());
}
BENCHMARK(BM_UiLayout200Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
