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
  awakePosition = transform().position();
  if (Level* level = Level::Instance.Get()) {
    restartSubscription = level->OnRestart.Subscribe([this] { OnRestart(); });
  }
}

void Pickup::OnDestroy() {
  restartSubscription.Reset();
}

void Pickup::OnRestart() {
  transform().SetPosition(awakePosition);
  SetActiveIfNeeded(*gameObject(), true);
  isMoving = false;
}

// The sine's argument is negative once it moves, so it first dips below its place.
void Pickup::FixedUpdate() {
  Vector3 position = transform().position();
  if (isMoving) {
    float bob = std::sin((timeStartMove - Time::time()) * VerticalSpeed);
    transform().SetPosition({position.x + Time::deltaTime() * Speed,
                             awakePosition.y + VerticalDistance * bob, position.z});
    return;
  }
  Camera* camera = Camera::main();
  if (camera && position.x < camera->transform().position().x + kStartAheadOfCamera) {
    isMoving = true;
    timeStartMove = Time::time();
  }
}

void Pickup::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("Player")) return;
  if (Level* level = Level::Instance.Get()) level->PickedUp(this);
  SetActiveIfNeeded(*gameObject(), false);
}

}  // namespace ember
