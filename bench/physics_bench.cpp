// What our physics layer costs per step: the same worlds stepped through the layer (transform
// sync, contact bookkeeping, kinematic trigger scan, messages) and through Box2D alone, with the
// same bodies, shapes, masses and solver settings. The program ends with the layer's time over
// Box2D's for each world (the medians when the runs are repeated).
//   settled: 300 boxes asleep on the ground and a few flyers passing over them, the usual
//            state of a school corridor;
//   busy:    a room of balls bouncing off each other and the walls, contacts beginning and
//            ending in every step.
// On a shared machine, --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// spreads the noise over both sides instead of one.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace {

constexpr float kStep = 0.02f;

// One body of a world, described once for both sides.
struct Piece {
  bool dynamic = true;
  bool circle = false;  // else a box
  ember::Vector2 at{};
  ember::Vector2 size{1, 1};
  float radius = 0.5f;
  float friction = 0.4f;
  float bounciness = 0;
  float gravityScale = 1;
  bool neverSleep = false;
  ember::Vector2 velocity{};
  bool flyer = false;  // sent back to where it started when it passes `wrapX`
};

struct Scene {
  std::vector<Piece> pieces;
  int settleSteps = 0;  // stepped before timing
  int awakeAfterSettling = 0;
  float wrapX = 0;
};

Scene Settled() {
  constexpr int kBoxes = 300;
  constexpr float kSpacing = 1.5f;
  constexpr float kRowEnd = kBoxes * kSpacing;
  Scene s;
  s.settleSteps = 200;  // four seconds: every box has fallen asleep
  s.wrapX = kRowEnd;
  s.pieces.push_back({.dynamic = false, .at = {kRowEnd / 2, -0.5f}, .size = {kRowEnd + 10, 1}});
  for (int i = 0; i < kBoxes; ++i)
    s.pieces.push_back({.at = {static_cast<float>(i) * kSpacing, 0.5f}});
  const float heights[] = {3, 4.5f, 6};
  const float speeds[] = {8, 6, 10};
  for (int i = 0; i < 3; ++i)
    s.pieces.push_back({.circle = true,
                        .at = {0, heights[i]},
                        .gravityScale = 0,
                        .neverSleep = true,
                        .velocity = {speeds[i], 0},
                        .flyer = true});
  s.awakeAfterSettling = 3;
  return s;
}

Scene Busy() {
  constexpr float kRoom = 30;
  Scene s;
  s.settleSteps = 50;
  const float half = kRoom / 2;
  s.pieces.push_back({.dynamic = false, .at = {0, -half}, .size = {kRoom + 2, 1}});
  s.pieces.push_back({.dynamic = false, .at = {0, half}, .size = {kRoom + 2, 1}});
  s.pieces.push_back({.dynamic = false, .at = {-half, 0}, .size = {1, kRoom + 2}});
  s.pieces.push_back({.dynamic = false, .at = {half, 0}, .size = {1, kRoom + 2}});
  std::uint32_t seed = 12345;
  auto speed = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 12.0f - 6.0f;
  };
  int balls = 0;
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 12; ++col) {
      Piece p{.circle = true,
              .at = {-12.5f + static_cast<float>(col) * 2.2f, -11 + static_cast<float>(row) * 2.2f},
              .friction = 0,
              .bounciness = 1,
              .gravityScale = 0,
              .neverSleep = true};
      p.velocity = {speed(), speed()};
      s.pieces.push_back(p);
      ++balls;
    }
  }
  s.awakeAfterSettling = balls;
  return s;
}

void BM_LayerStep(benchmark::State& state, Scene (*make)()) {
  Scene scene = make();
  ember::Engine engine;
  struct Flyer {
    ember::Rigidbody2D* body;
    ember::Vector2 start;
  };
  std::vector<Flyer> flyers;
  for (const Piece& p : scene.pieces) {
    ember::GameObject* go = ember::GameObject::Create(p.dynamic ? "Body" : "Wall");
    go->transform().SetPosition(p.at);
    ember::Rigidbody2D* rb = nullptr;
    if (p.dynamic) {
      rb = go->AddComponent<ember::Rigidbody2D>();
      rb->SetGravityScale(p.gravityScale);
      if (p.neverSleep) rb->SetSleepMode(ember::RigidbodySleepMode2D::NeverSleep);
    }
    ember::Collider2D* collider = nullptr;
    if (p.circle) {
      auto* circle = go->AddComponent<ember::CircleCollider2D>();
      circle->SetRadius(p.radius);
      collider = circle;
    } else {
      auto* box = go->AddComponent<ember::BoxCollider2D>();
      box->SetSize(p.size);
      collider = box;
    }
    collider->SetFriction(p.friction);
    collider->SetBounciness(p.bounciness);
    if (rb) rb->SetVelocity(p.velocity);
    if (p.flyer) flyers.push_back({rb, p.at});
  }

  ember::PhysicsWorld& world = ember::PhysicsWorld::Get();
  for (int i = 0; i < scene.settleSteps; ++i) world.FixedStep(kStep);
  if (world.awakeBodyCount() != scene.awakeAfterSettling)
    state.SkipWithError("the world did not settle as expected");

  for (auto _ : state) {
    for (Flyer& f : flyers)
      if (f.body->position().x > scene.wrapX) f.body->SetPosition(f.start);
    world.FixedStep(kStep);
  }
  state.counters["awake"] = world.awakeBodyCount();
}

void BM_RawBox2DStep(benchmark::State& state, Scene (*make)()) {
  Scene scene = make();
  b2World world(b2Vec2(0, -9.81f));
  struct Flyer {
    b2Body* body;
    b2Vec2 start;
  };
  std::vector<Flyer> flyers;
  for (const Piece& p : scene.pieces) {
    b2BodyDef def;
    def.position.Set(p.at.x, p.at.y);
    if (p.dynamic) {
      def.type = b2_dynamicBody;
      def.gravityScale = p.gravityScale;
      def.allowSleep = !p.neverSleep;
      def.angularDamping = 0.05f;  // the layer's default angular drag
      def.linearVelocity.Set(p.velocity.x, p.velocity.y);
    }
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    float area;
    if (p.circle) {
      circle.m_radius = p.radius;
      fixture.shape = &circle;
      area = std::numbers::pi_v<float> * p.radius * p.radius;
    } else {
      box.SetAsBox(p.size.x / 2, p.size.y / 2);
      fixture.shape = &box;
      area = p.size.x * p.size.y;
    }
    fixture.density = p.dynamic ? 1.0f / area : 0.0f;  // one kilogram, as the layer's default
    fixture.friction = p.friction;
    fixture.restitution = p.bounciness;
    body->CreateFixture(&fixture);
    if (p.flyer) flyers.push_back({body, b2Vec2(p.at.x, p.at.y)});
  }

  for (int i = 0; i < scene.settleSteps; ++i) world.Step(kStep, 8, 3);
  int awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    awake += b->GetType() != b2_staticBody && b->IsAwake() ? 1 : 0;
  if (awake != scene.awakeAfterSettling)
    state.SkipWithError("the world did not settle as expected");

  for (auto _ : state) {
    for (Flyer& f : flyers)
      if (f.body->GetPosition().x > scene.wrapX) f.body->SetTransform(f.start, 0);
    world.Step(kStep, 8, 3);
  }
  state.counters["awake"] = awake;
}

BENCHMARK_CAPTURE(BM_LayerStep, settled, Settled);
BENCHMARK_CAPTURE(BM_RawBox2DStep, settled, Settled);
BENCHMARK_CAPTURE(BM_LayerStep, busy, Busy);
BENCHMARK_CAPTURE(BM_RawBox2DStep, busy, Busy);

// The usual console output, then "<world>: layer / Box2D = <ratio>" for each world.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.function_name;  // "BM_LayerStep/settled"
      std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      Timing& t = times_[name.substr(slash + 1)];
      double cpu = run.GetAdjustedCPUTime();
      bool layer = name.compare(0, slash, "BM_LayerStep") == 0;
      // A median outranks the single runs it summarises.
      if (median || !(layer ? t.layerIsMedian : t.rawIsMedian)) {
        (layer ? t.layer : t.raw) = cpu;
        (layer ? t.layerIsMedian : t.rawIsMedian) = median;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [world, t] : times_) {
      if (t.layer <= 0 || t.raw <= 0) continue;
      char ratio[32];
      std::snprintf(ratio, sizeof ratio, "%.2f", t.layer / t.raw);
      GetOutputStream() << world << ": layer / Box2D = " << ratio
                        << (t.layerIsMedian && t.rawIsMedian ? " (medians)" : "") << "\n";
    }
  }

 private:
  struct Timing {
    double layer = 0, raw = 0;
    bool layerIsMedian = false, rawIsMedian = false;
  };
  std::map<std::string, Timing> times_;
};

}  // namespace

int main(int argc, char** argv) {
  // The ratios come with the console output; asked for JSON or CSV, the output is only that.
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--benchmark_format=")) console = arg == "--benchmark_format=console";
  }
  benchmark::Initialize(&argc, argv);
  if (console) {
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
