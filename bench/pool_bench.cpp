// Pool and effect costs: taking and returning warm copies, simulating a screenful of burning
// tile effects per frame, and extruding sprite outlines into shadow meshes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/pool.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/graphics/extrude_sprite.h"
#include "platform/graphics/triangulator.h"
#include "platform/particles/particle_system.h"

namespace ember {
namespace {

// A looping flame effect like the ones on burning tiles.
ParticleSystem& MakeFlameTemplate() {
  GameObject* go = GameObject::CreateTemplate("Flame");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->duration = 1;
  ps->startLifetime = 0.8f;
  ps->rateOverTime = 60;
  ps->startSpeed = 1.5f;
  return *ps;
}

// Take and return one copy of a warm pool (the fire grid warms its pool with 64 copies).
void BM_PoolTakeAndReturn(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  Engine engine;
  ParticleSystem& flame = MakeFlameTemplate();
  Pool& pool = Pool::Instance();
  std::vector<ParticleSystem*> warm;
  for (int i = 0; i < 64; ++i) warm.push_back(pool.GetOrCreate(flame));
  for (ParticleSystem* ps : warm) pool.ReturnToPool(ps);
  for (auto _ : state) {
    ParticleSystem* copy = pool.GetOrCreate(flame);
    benchmark::DoNotOptimize(copy);
    pool.ReturnToPool(copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolTakeAndReturn);

// One frame of N burning tiles, each a flame effect in its steady state (~48 live particles).
void BM_FlameEffectsFrame(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  Engine engine;
  ParticleSystem& flame = MakeFlameTemplate();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    ParticleSystem* copy = Pool::Instance().GetOrCreate(flame);
    copy->transform().SetPosition({static_cast<float>(i), 0, 0});
  }
  engine.RunFor(1.0);  // fill up to the steady state
  for (auto _ : state) engine.RunFrames(1, 1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FlameEffectsFrame)->Arg(16)->Arg(64)->Arg(256);

std::vector<Vector2> Cog(int points) {
  std::vector<Vector2> outline;
  for (int i = 0; i < points; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
    const float radius = i % 2 == 0 ? 1.0f : 0.7f;  // concave every other point
    outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return outline;
}

void BM_TriangulateOutline(benchmark::State& state) {
  const std::vector<Vector2> outline = Cog(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Triangulator(outline).Triangulate());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TriangulateOutline)->Arg(8)->Arg(32)->Arg(128);

void BM_ExtrudeOutline(benchmark::State& state) {
  const std::vector<Vector2> outline = Cog(static_cast<int>(state.range(0)));
  std::unique_ptr<Mesh> mesh;
  for (auto _ : state) benchmark::DoNotOptimize(&ExtrudeSprite::CreateMesh(outline, mesh, 0, 0.5f));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExtrudeOutline)->Arg(8)->Arg(32)->Arg(128);

}  // namespace
}  // namespace ember

BENCHMARK_MAIN();
