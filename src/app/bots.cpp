#include "app/bots.h"

#include "flow/game_session.h"
#include "platform/objects/transform.h"
#include "platform/render/camera.h"
#include "player/player.h"
#include "world/game_camera.h"

namespace ember::app {

BotView LookAtRound() {
  BotView view;
  if (Player* flame = Player::Instance.Get()) {
    view.hasFlame = true;
    view.flameY = flame->Position().y;
    view.flameVelocityY = flame->Velocity().y;
    view.boostReady = flame->IsBoostReady();
  }
  // The game camera is found through its Instance; looking for the main camera walks every
  // object, which a bot asking every frame should not.
  if (GameCamera* gameCamera = GameCamera::Instance.Get()) {
    view.hasCamera = true;
    view.cameraY = gameCamera->transform().position().y;
  } else if (Camera* camera = Camera::main()) {
    view.hasCamera = true;
    view.cameraY = camera->transform().position().y;
  }
  view.waitingToPlay = GameSession::Instance().state() == GameState::WaitingToPlay;
  return view;
}

namespace {
// A press is Space held; a boost is Right Arrow together with the press.
void Hold(ScriptedInput& input, bool press, bool boost) {
  input.SetKey(KeyCode::Space, press);
  input.SetKey(KeyCode::RightArrow, press && boost);
}
}  // namespace

void SteadyBot::Act(const BotView& view, ScriptedInput& input) {
  if (!view.hasFlame) return Hold(input, false, false);
  if (view.waitingToPlay) return Hold(input, true, false);
  // Aim at the middle of the view, a little ahead in time so the flame does not swing.
  float middle = view.hasCamera ? view.cameraY : 0;
  constexpr float kLookAhead = 0.35f;  // seconds
  float predicted = view.flameY + view.flameVelocityY * kLookAhead;
  bool press = predicted < middle;
  // The boost needs a press held with it: one frame of lift, then the flame is steered again.
  bool boost = view.boostReady;
  Hold(input, press || boost, boost);
}

void DropBot::Act(const BotView& view, ScriptedInput& input) {
  bool press = !pressed_ && view.hasFlame && view.waitingToPlay;
  if (press) pressed_ = true;
  Hold(input, press, false);
}

void RandomBot::Act(const BotView& view, ScriptedInput& input) {
  if (view.waitingToPlay) {
    Hold(input, true, false);
    return;
  }
  if (framesLeft_ <= 0) {
    holding_ = std::bernoulli_distribution(0.5)(random_);
    framesLeft_ = std::uniform_int_distribution<int>(3, 45)(random_);
  }
  --framesLeft_;
  bool boost = holding_ && view.boostReady && std::bernoulli_distribution(0.05)(random_);
  Hold(input, holding_, boost);
}

void BotDriver::Frame(Engine& engine, double dt) {
  if (keysSeen_) bot_.Act(LookAtRound(), input_);
  const long long stepsBefore = engine.fixedStepCount();
  engine.RunFrames(1, dt);
  keysSeen_ = engine.fixedStepCount() > stepsBefore;
}

const std::vector<std::string>& BotNames() {
  static const std::vector<std::string> kNames{"steady", "drop", "random"};
  return kNames;
}

std::unique_ptr<Bot> MakeBot(std::string_view name, std::uint32_t seed) {
  if (name == "steady") return std::make_unique<SteadyBot>();
  if (name == "drop") return std::make_unique<DropBot>();
  if (name == "random") return std::make_unique<RandomBot>(seed);
  return nullptr;
}

}  // namespace ember::app
