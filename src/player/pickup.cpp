#include "player/pickup.h"

#include <cmath>

#include "core/component_extensions.h"
#include "flow/level.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/time/time.h"

namespace ember {
namespace {

// It starts to flee once it is less than this far right of the camera's centre.
constexpr float kStartAheadOfCamera = 2;

}  // namespace

void Pickup::Start() {
  awakePosition_ = transform().position();
  if (Level* level = Level::Instance.Get()) {
    restartSubscription_ = level->OnRestart.Subscribe([this] { OnRestart(); });
  }
}

void Pickup::OnDestroy() {
  restartSubscription_.Reset();
}

void Pickup::OnRestart() {
  transform().SetPosition(awakePosition_);
  SetActiveIfNeeded(*gameObject(), true);
  isMoving_ = false;
}

// The sine's argument is negative once it moves, so it first dips below its place.
void Pickup::FixedUpdate() {
  Vector3 position = transform().position();
  if (isMoving_) {
    float bob = std::sin((timeStartMove_ - Time::time()) * VerticalSpeed);
    transform().SetPosition({position.x + Time::deltaTime() * Speed,
                             awakePosition_.y + VerticalDistance * bob, position.z});
    return;
  }
  Camera* camera = Camera::main();
  if (camera && position.x < camera->transform().position().x + kStartAheadOfCamera) {
    isMoving_ = true;
    timeStartMove_ = Time::time();
  }
}

void Pickup::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("Player")) return;
  if (Level* level = Level::Instance.Get()) level->PickedUp(this);
  SetActiveIfNeeded(*gameObject(), false);
}

}  // namespace ember
