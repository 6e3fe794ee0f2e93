#include "fire/fire_wall.h"

#include <algorithm>
#include <cmath>

#include "core/sounds.h"
#include "fire/fire_system.h"
#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scenes/resources.h"
#include "platform/time/time.h"

namespace ember {

namespace {

constexpr const char* kResourceName = "FireWall";
constexpr const char* kBurningSound = "Burning";
// The sound is at its loudest within kNear units of the camera and at its quietest from kFar on.
constexpr float kNear = 5;
constexpr float kFar = 20;
constexpr float kQuietest = 0.1f;
// A new fire pulls the goal to this far behind its tile.
constexpr float kBehindNewFire = 1;

}  // namespace

FireWall* FireWall::Instance() {
  return InstanceIn(Engine::Current().activeScene());
}

FireWall* FireWall::InstanceIn(SceneId scene) {
  if (instance) return instance.Get();
  GameObject* templ = Resources::Load<GameObject>(kResourceName);
  if (!templ) return nullptr;
  if (!templ->GetComponent<FireWall>()) {
    Debug::LogError("The resource FireWall carries no FireWall");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  const SceneId active = engine.activeScene();
  engine.SetActiveScene(scene);
  GameObject* made = Instantiate(*templ);
  engine.SetActiveScene(active);

  auto* wall = made->GetComponent<FireWall>();
  // Awake is late when the scene's root is inactive; the wall is still the one.
  if (!instance) instance = wall;
  if (!wall->body_) wall->body_ = made->GetComponent<Rigidbody2D>();
  if (wall->body_)
    wall->body_->SetPosition({0, 0});
  else
    made->transform().SetPosition({0, 0, made->transform().position().z});
  return instance.Get();
}

float FireWall::VolumeAt(float d) {
  const float t = std::clamp((std::fabs(d) - kFar) / (kNear - kFar), 0.0f, 1.0f);
  return (1 - kQuietest) * t * t * t + kQuietest;
}

float FireWall::PanAt(float d) {
  return std::clamp(d / kFar, -1.0f, 1.0f) * 0.5f;
}

void FireWall::Awake() {
  instance = this;
  body_ = gameObject()->GetComponent<Rigidbody2D>();
  SubscribeToRestart();
}

void FireWall::Start() {
  // A wall made before the round controller subscribes once both exist.
  SubscribeToRestart();
}

void FireWall::SubscribeToRestart() {
  if (restartSubscription_) return;
  Level* level = Level::Instance.Get();
  if (!level) return;
  restartSubscription_ = level->OnRestart.Subscribe([this] { OnRestart(); });
}

void FireWall::OnDestroy() {
  restartSubscription_.Reset();
  if (instance == this) instance.Reset();
}

void FireWall::StartFire(Vector2 position) {
  // Every fire counts, burning or not: the goal never falls behind the newest fire ahead.
  lerpToPos_.target = std::max(lerpToPos_.target, position.x - kBehindNewFire);
  if (isOnFire_) return;
  isOnFire_ = true;
  if (!audioBurning_) {
    audioBurning_ = Sounds::Get(kBurningSound);
    if (audioBurning_) audioBurning_->loop = true;
  }
  if (AudioSource* sound = audioBurning_.Get()) {
    // Silent until the next physics step sets the volume for the distance.
    sound->volume = 0;
    if (!sound->isPlaying()) sound->Play();
  }
}

void FireWall::StopFire() {
  isOnFire_ = false;
  if (AudioSource* sound = audioBurning_.Get()) Sounds::FadeTo(*sound, 0, kFadeOutSeconds);
}

void FireWall::OnRestart() {
  Debug::Log("OnRestart");
  if (body_) body_->SetPosition({kDormantX, RideHeight()});
  lerpToPos_.current = kDormantX;
  lerpToPos_.target = kDormantX;
  lerpToPos_.velocity = 0;
  StopFire();
}

float FireWall::RideHeight() const {
  if (const Camera* camera = Camera::main()) return camera->transform().position().y;
  return body_ ? body_->position().y : transform().position().y;
}

void FireWall::FixedUpdate() {
  const GameState state = GameSession::Instance().state();
  if (state < GameState::Playing || state > GameState::ResultBurning) return;
  FireSystem* grid = FireSystem::Instance.Get();
  if (isOnFire_ && !(grid && grid->Running())) StopFire();
  if (!isOnFire_ || !body_) return;

  Level* level = Level::Instance.Get();
  const float step = Time::fixedDeltaTime();
  const float speed = level ? level->GetSpeed() : 0;
  const float speedScale = level ? level->SpeedScale() : 1;
  const float bodyX = body_->position().x;

  lerpToPos_.current = bodyX;
  lerpToPos_.damp = Damp;
  lerpToPos_.spring = Accelleration;
  lerpToPos_.Update(step);
  lerpToPos_.target += (speed + SpeedOffsetToSectionSpeed) * step * speedScale;

  AudioSource* sound = audioBurning_.Get();
  Camera* cam = Camera::main();
  if (sound && cam) {
    const float d = lerpToPos_.current - cam->transform().position().x;
    sound->volume = VolumeAt(d);
    sound->panStereo = PanAt(d);
  }
  // A fade-out that was still running when the wall caught fire again stops the sound when it
  // completes; a burning wall is never silent for longer than that.
  if (sound && !sound->isPlaying()) sound->Play();

  body_->MovePosition({lerpToPos_.current, RideHeight()});

  if (state == GameState::Playing && level) {
    const RoundFlame* flame = level->flame();
    if (flame && flame->PositionX() < bodyX) level->Failed();
  }
}

void FireWall::Update() {
  const bool paused = Time::timeScale() == 0;
  if (paused && !wasPaused_) {
    wasPaused_ = true;
    if (isOnFire_ && audioBurning_) Sounds::FadeTo(*audioBurning_, 0, kFadeOutSeconds);
  } else if (!paused && wasPaused_) {
    wasPaused_ = false;
    // The completed fade has stopped it; the physics step restores the volume.
    if (isOnFire_ && audioBurning_ && !audioBurning_->isPlaying()) audioBurning_->Play();
  }
}

}  // namespace ember
