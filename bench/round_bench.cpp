// One fixed step of the whole game against the physics alone: the game scene "Generator" is
// played by the steady bot until the strip of chunks, the backgrounds and the loose bodies
// stand as they do in a round, then each benchmark times steps of that same world:
//   BM_GameFixedStep        a frame of 0.02 s: the bot, one fixed step (every FixedUpdate, the
//                           physics layer and its messages), Update, LateUpdate, destroys
//   BM_PhysicsLayerStep     our physics layer's step alone (syncs, triggers, messages)
//   BM_RawBox2DStep         Box2D's own step of the same b2World
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "app/bots.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scenes/scene_manager.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kWarmUpSteps = 1000;    // 20 s of a round: well into the building
constexpr int kStepsPerRound = 1500;  // then the round starts over, as the bot is never caught

class PlayedRound {
 public:
  PlayedRound() {
    ember::Debug::SetEchoToStderr(false);
    ember::Random::InitState(1);
    engine_.SetInputSource(&input_);
    ok_ = ember::SceneManager::LoadScene("Generator") != ember::kNoScene && ember::Level::Instance;
    if (ok_) Play(kWarmUpSteps);
  }
  bool ok() const { return ok_; }
  void Play(int steps) {
    for (int i = 0; i < steps; ++i) Step();
  }
  void Step() {
    bot_.Act(ember::app::LookAtRound(), input_);
    engine_.RunFrames(1, kStep);
  }
  void Restart() {
    ember::Level::Instance->SetRunning(false);
    ember::Level::Instance->Restart();
    Play(50);
  }
  int bodyCount() { return ember::PhysicsWorld::Get().impl().world.GetBodyCount(); }

 private:
  ember::ScriptedInput input_;
  ember::Engine engine_;
  ember::app::SteadyBot bot_;
  bool ok_ = false;
};

void BM_GameFixedStep(benchmark::State& state) {
  PlayedRound round;
  if (!round.ok()) return state.SkipWithError("cannot load the scene Generator");
  int steps = 0;
  for (auto _ : state) {
    round.Step();
    if (++steps % kStepsPerRound == 0) {
      state.PauseTiming();
      round.Restart();
      round.Play(kWarmUpSteps / 2);
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = round.bodyCount();
}
BENCHMARK(BM_GameFixedStep);

void BM_PhysicsLayerStep(benchmark::State& state) {
  PlayedRound round;
  if (!round.ok()) return state.SkipWithError("cannot load the scene Generator");
  ember::PhysicsWorld& world = ember::PhysicsWorld::Get();
  for (auto _ : state) world.FixedStep(static_cast<float>(kStep));
  state.counters["bodies"] = round.bodyCount();
}
BENCHMARK(BM_PhysicsLayerStep);

void BM_RawBox2DStep(benchmark::State& state) {
  PlayedRound round;
  if (!round.ok()) return state.SkipWithError("cannot load the scene Generator");
  ember::PhysicsWorld& layer = ember::PhysicsWorld::Get();
  b2World& world = layer.impl().world;
  for (auto _ : state)
    world.Step(static_cast<float>(kStep), layer.velocityIterations, layer.positionIterations);
  state.counters["bodies"] = round.bodyCount();
}
BENCHMARK(BM_RawBox2DStep);

}  // namespace

BENCHMARK_MAIN();
