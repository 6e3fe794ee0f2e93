#pragma once
// Pickup: something to collect, placed in a chunk. It waits at its place until the camera's
// centre comes within 2 units of it, then flees to the right while bobbing up and down (moved
// directly: it is no physics body). The flame flying into its trigger counts it for the round
// and switches it off; a restart puts it back, waiting. As a runaway it is taken out of its
// chunk when the chunk is built, so it outlives the chunk.
#include "platform/engine/event.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"
#include "world/runaway.h"

namespace ember {

class Pickup final : public Runaway {
  EMBER_COMPONENT(Pickup)

  // How fast it flees to the right (units per second); the amplitude (units) and angular speed
  // (radians per second) of its bobbing.
  float Speed = 5;
  float VerticalDistance = 3;
  float VerticalSpeed = 1;

 private:
  Vector3 awakePosition_{};  // where a restart puts it back
  bool isMoving_ = false;
  float timeStartMove_ = 0;

 public:
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Speed", Speed);
    v("VerticalDistance", VerticalDistance);
    v("VerticalSpeed", VerticalSpeed);
  }

  Vector3 AwakePosition() const { return awakePosition_; }
  bool IsMoving() const { return isMoving_; }
  float TimeStartMove() const { return timeStartMove_; }

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnDestroy() override;

 private:
  void OnRestart();

  Subscription restartSubscription_;
};

}  // namespace ember
