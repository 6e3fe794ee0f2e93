// One fixed physics step of a settled world: 300 boxes asleep on the ground and one circle
// flying over them, through our physics layer (transform sync, contact bookkeeping, kinematic
// trigger scan, messages) and through Box2D alone on the same world. The difference is what
// the layer costs per step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace {

constexpr int kBoxes = 300;
constexpr float kStep = 0.02f;
constexpr float kSpacing = 1.5f;
constexpr float kRowEnd = kBoxes * kSpacing;
constexpr int kSettleSteps = 200;  // four seconds: every box has fallen asleep

float BoxX(int i) {
  return static_cast<float>(i) * kSpacing;
}

void BM_PhysicsLayerStep(benchmark::State& state) {
  ember::Engine engine;
  ember::GameObject* ground = ember::GameObject::Create("Ground");
  ground->transform().SetPosition({kRowEnd / 2, -0.5f});
  ground->AddComponent<ember::BoxCollider2D>()->SetSize({kRowEnd + 10, 1});
  for (int i = 0; i < kBoxes; ++i) {
    ember::GameObject* box = ember::GameObject::Create("Box");
    box->transform().SetPosition({BoxX(i), 0.5f});
    box->AddComponent<ember::Rigidbody2D>();
    box->AddComponent<ember::BoxCollider2D>();
  }
  ember::GameObject* ball = ember::GameObject::Create("Ball");
  ball->transform().SetPosition({0, 3});
  auto* ballBody = ball->AddComponent<ember::Rigidbody2D>();
  ballBody->SetGravityScale(0);
  ballBody->SetSleepMode(ember::RigidbodySleepMode2D::NeverSleep);
  ball->AddComponent<ember::CircleCollider2D>()->SetRadius(0.5f);
  ballBody->SetVelocity({8, 0});

  ember::PhysicsWorld& world = ember::PhysicsWorld::Get();
  for (int i = 0; i < kSettleSteps; ++i) world.FixedStep(kStep);
  if (world.awakeBodyCount() != 1) state.SkipWithError("the boxes did not settle");

  for (auto _ : state) {
    if (ballBody->position().x > kRowEnd) ballBody->SetPosition({0, 3});
    world.FixedStep(kStep);
  }
  state.counters["awake"] = world.awakeBodyCount();
}
BENCHMARK(BM_PhysicsLayerStep);

void BM_RawBox2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef groundDef;
  groundDef.position.Set(kRowEnd / 2, -0.5f);
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape slab;
  slab.SetAsBox((kRowEnd + 10) / 2, 0.5f);
  ground->CreateFixture(&slab, 0);
  b2PolygonShape unit;
  unit.SetAsBox(0.5f, 0.5f);
  for (int i = 0; i < kBoxes; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(BoxX(i), 0.5f);
    b2Body* box = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &unit;
    fixture.density = 1;
    fixture.friction = 0.4f;
    box->CreateFixture(&fixture);
  }
  b2BodyDef ballDef;
  ballDef.type = b2_dynamicBody;
  ballDef.position.Set(0, 3);
  ballDef.gravityScale = 0;
  ballDef.allowSleep = false;
  ballDef.linearVelocity.Set(8, 0);
  b2Body* ball = world.CreateBody(&ballDef);
  b2CircleShape circle;
  circle.m_radius = 0.5f;
  ball->CreateFixture(&circle, 1);

  for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
  int awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake() ? 1 : 0;
  if (awake != 1) state.SkipWithError("the boxes did not settle");

  for (auto _ : state) {
    if (ball->GetPosition().x > kRowEnd) ball->SetTransform(b2Vec2(0, 3), 0);
    world.Step(kStep, 8, 3);
  }
}
BENCHMARK(BM_RawBox2DStep);

}  // namespace

BENCHMARK_MAIN();
