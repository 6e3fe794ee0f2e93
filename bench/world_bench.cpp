// World costs per frame: the generator keeping its strip around a scrolling camera (chunks
// built and destroyed, backgrounds from the pool) and a background's parallax layers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "world/generator.h"
#include "world/parallax.h"
#include "world/section.h"

namespace ember {
namespace {

// A 10-unit room with a handful of props, like the shipped chunks.
ChunkDescription* MakeRoom(const std::string& name) {
  GameObject* go = GameObject::CreateTemplate(name);
  auto* chunk = go->AddComponent<ChunkDescription>();
  for (int i = 0; i < 6; ++i) {
    GameObject* prop = GameObject::CreateTemplate("Prop");
    prop->transform().SetParent(&go->transform(), false);
    prop->transform().SetLocalPosition({static_cast<float>(i) - 3, 0});
    prop->AddComponent<SpriteRenderer>();
  }
  return chunk;
}

GameObject* MakeBackground(const std::string& name) {
  GameObject* go = GameObject::CreateTemplate(name);
  for (int i = 0; i < 3; ++i) {
    GameObject* layer = GameObject::CreateTemplate("Layer");
    layer->transform().SetParent(&go->transform(), false);
    layer->AddComponent<Parallax>()->isSky = i == 0;
    layer->AddComponent<SpriteRenderer>();
  }
  return go;
}

struct World {
  ScriptedInput input;
  std::vector<std::unique_ptr<Section>> sections;
  Level* level = nullptr;
  Camera* camera = nullptr;

  explicit World(Engine& engine) {
    engine.SetInputSource(&input);
    level = GameObject::Create("Level")->AddComponent<Level>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<Camera>();
    auto* generator = GameObject::Create("Generator")->AddComponent<Generator>();
    generator->SectionStart.push_back(MakeRoom("Start"));
    for (int s = 0; s < 3; ++s) {
      auto section = std::make_unique<Section>();
      section->Background = MakeBackground("Background" + std::to_string(s));
      for (int c = 0; c < 3; ++c) section->Chunks.push_back(MakeRoom("Room"));
      sections.push_back(std::move(section));
    }
    // Sections repeat every 180 units so that the scroll keeps crossing boundaries.
    for (int i = 0; i < 200; ++i)
      generator->Sections.push_back(
          {static_cast<float>(i) * 60, sections[static_cast<std::size_t>(i % 3)].get()});
    engine.RunFrames(1);
    level->StartRound();
  }
};

// One frame with the camera scrolling at `range(0)` units per second (the flame flies 6-12).
void BM_ScrollingStripFrame(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  Engine engine;
  World world(engine);
  const float speed = static_cast<float>(state.range(0));
  float x = 0;
  for (auto _ : state) {
    x += speed / 60;
    if (x > 11000) x = 0;  // stay within the level's sections
    world.camera->transform().SetPosition({x, 0});
    engine.RunFrames(1, 1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations());
  // Chunks come and go: the number of live objects stays flat however long the scroll runs.
  state.counters["objects"] = static_cast<double>(engine.objects().size());
  GameSession::Instance().SetState(GameState::Uninitialized);
}
BENCHMARK(BM_ScrollingStripFrame)->Arg(0)->Arg(10)->Arg(60);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
