/*
 * Filters trigger entries down to tagged colliders with a body, then applies one impulse taken
 * from the area's current rotation.
 */
#include "player/area_force.h"

#include "core/sounds.h"
#include "core/vector3_extensions.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "player/player.h"

namespace ember {
namespace {

// The impulse is twice Direction x Force.
constexpr float kImpulsePerForce = 2;

}  // namespace

Vector2 AreaForce::Impulse() const {
  // Direction is not normalised, so its length scales the push too: unrotated, (0, 3) with Force 2
  // gives (0, 12).
  return xy(transform().TransformDirection(Direction)) * (Force * kImpulsePerForce);
}

void AreaForce::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("Player")) return;
  Rigidbody2D* rb = other.attachedRigidbody();
  if (!rb) return;
  rb->AddForce(Impulse(), ForceMode2D::Impulse);
  // A tagged body without a Player is still pushed, with the sound but no laugh.
  if (Player* flame = other.gameObject()->GetComponent<Player>()) flame->PlayLaugh();
  Sounds::Play("Boost");
}

}  // namespace ember
