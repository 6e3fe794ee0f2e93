#pragma once
// A round controller, the game's sound names registered with short silent clips, and a
// weightless flame of mass 1 with a round collider and a face, built before it wakes like the
// game scene builds it. Lift and DownForce are 0, so the flame floats where it is put.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "player/player.h"

namespace ember::player_test {

class FlameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(7);
    engine.SetInputSource(&input);
    session.SetState(GameState::Uninitialized);
    Sounds::Clear();
    std::vector<AudioSource*> sources;
    for (const auto* list :
         {&Player::SfxLaugh, &Player::SfxHit, &Player::SfxCatchFire, &Player::SfxCollidSparkObject})
      for (const std::string& name : *list) sources.push_back(MakeSound(name));
    sources.push_back(MakeSound("Boost"));
    Sounds::AddSources(sources);
    level = GameObject::Create("Level")->AddComponent<Level>();
    // The round controller records the loose bodies before its first frame and puts them to
    // sleep; what the tests make afterwards keeps moving.
    engine.RunFrames(1);
  }
  void TearDown() override {
    session.SetState(GameState::Uninitialized);
    Sounds::Clear();
  }

  // A sound a tenth of a second long: it has ended by the next check a few frames later.
  AudioSource* MakeSound(const std::string& name) {
    AudioClip* clip = audio->AddClip(name, std::vector<float>(100, 0), 1, 1000);
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    return source;
  }

  // The names of `list` heard now (the registered source or a copy of it playing).
  static std::vector<std::string> Playing(const std::vector<std::string>& list) {
    std::vector<std::string> heard;
    for (const std::string& name : list) {
      AudioSource* source = Sounds::Registered(name);
      if ((source && source->isPlaying()) || Sounds::InstancesInUse(name) > 0)
        heard.push_back(name);
    }
    return heard;
  }

  // The flame at `at` with face sets of different lengths, so a face number shows modulo each.
  void MakeFlame(Vector2 at = {2, 0}) {
    GameObject* go = GameObject::Create("Player");
    go->SetActive(false);
    go->tag = "Player";
    go->transform().SetPosition(at);
    body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    flame = go->AddComponent<Player>();
    flame->body = body;
    flame->Lift = 0;
    flame->DownForce = 0;
    GameObject* face = GameObject::Create("Face");
    face->transform().SetParent(&go->transform(), false);
    flame->Face = face->AddComponent<SpriteRenderer>();
    flame->Faces = MakeSet("Faces", 3);
    flame->FacesAlt = MakeSet("FacesAlt", 2);
    flame->AngryFaces = MakeSet("AngryFaces", 4);
    flame->AngryFacesAlt = MakeSet("AngryFacesAlt", 3);
    flame->HitFaces = MakeSet("HitFaces", 3);
    go->SetActive(true);
  }

  std::vector<Ref<Sprite>> MakeSet(const std::string& name, int count) {
    std::vector<Ref<Sprite>> set;
    for (int i = 0; i < count; ++i) {
      sprites.push_back(
          Sprite::Create(name + std::to_string(i), "sprites/face.svg", Rect{0, 0, 8, 8}));
      set.emplace_back(sprites.back().get());
    }
    return set;
  }

  // The shown face, e.g. "HitFaces2"; empty without one.
  std::string FaceName() const {
    Sprite* sprite = flame->Face->sprite.Get();
    return sprite ? sprite->name() : std::string();
  }

  // Past the restart's second stage, which puts recorded bodies back.
  void Settle() { engine.RunFor(0.6); }

  // Play starts: the flame turns dynamic.
  void StartPlaying() {
    input.SetKey(KeyCode::Space, true);
    engine.RunFrames(1);
    ASSERT_EQ(session.state(), GameState::Playing);
  }

  Engine engine;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  ScriptedInput input;
  GameSession& session = GameSession::Instance();
  Level* level = nullptr;
  Player* flame = nullptr;
  Rigidbody2D* body = nullptr;
  std::vector<std::unique_ptr<Sprite>> sprites;
};

}  // namespace ember::player_test
