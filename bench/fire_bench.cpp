// Fire grid cost per frame: a long fire of `range(0)` recorded tiles, four fifths of them
// behind the camera (culled: no visual, no spreading) and one fifth in view, every one of those
// drawing a neighbour every frame. The neighbours are all taken already (or not flammable), so
// the fire holds steady: this is the walk, the draws and the candidate look-ups of a big fire.
#include <benchmark/benchmark.h>

#include "fire/fire_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace ember {
namespace {

constexpr int kFlammableLayer = 9;
constexpr int kRows = FireSystem::maxTilesY;

void BM_FireGridFrame(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  Engine engine;
  Random::InitState(1);
  const int tiles = static_cast<int>(state.range(0));
  const int columns = tiles / kRows;
  const int spreadingColumns = columns / 5;

  GameObject* prefab = GameObject::CreateTemplate("FireMedium");
  prefab->AddComponent<SpriteRenderer>();
  GameObject* gridObject = GameObject::Create("FireSystem");
  gridObject->SetActive(false);
  auto* grid = gridObject->AddComponent<FireSystem>();
  grid->layerMask = 1 << kFlammableLayer;
  grid->FireMediumPrefab = prefab;
  grid->spreadSpeed = 0;  // every tile in view spreads every frame: the worst case
  gridObject->SetActive(true);

  // One flammable block under the whole fire: the band's 16 rows over every column.
  if (columns > 0) {
    GameObject* block = GameObject::Create("Block");
    block->layer = kFlammableLayer;
    block->transform().SetPosition({(static_cast<float>(columns) - 1) / 2, -56.5f});
    block->AddComponent<BoxCollider2D>()->SetSize({static_cast<float>(columns) - 0.2f, 15.8f});
  }
  for (int x = 0; x < columns; ++x)
    for (int row = 0; row < kRows; ++row) grid->SpawnFire(TileCoord{x, row});

  // The cull column is the last column behind the spreading ones.
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  const float cullColumn = static_cast<float>(columns - spreadingColumns - 1);
  cam->transform().SetPosition({cullColumn + FireSystem::kCullBehindCamera, 0, -10});
  engine.RunFrames(2, 1.0 / 60.0);

  for (auto _ : state) engine.RunFrames(1, 1.0 / 60.0);

  int inView = 0;
  for (const auto& entry : grid->Grid()) inView += entry.value.reference ? 1 : 0;
  state.counters["tiles"] = static_cast<double>(grid->Grid().size());
  state.counters["in_view"] = inView;
  state.counters["candidates"] = static_cast<double>(grid->SpreadCandidates().size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireGridFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
