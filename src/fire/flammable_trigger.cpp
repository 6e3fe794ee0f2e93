/*
 * Turns contact with the player into SpawnFire calls on the fire grid.
 */
#include "fire/flammable_trigger.h"

#include "fire/fire_system.h"
#include "platform/objects/game_object.h"

namespace ember {

void FlammableTrigger::Awake() {
  Collider2D* collider = gameObject()->GetComponent<Collider2D>();
  if (!collider) collider = gameObject()->AddComponent<BoxCollider2D>();
  collider->SetIsTrigger(true);
  area_ = collider;
}

void FlammableTrigger::OnTriggerStay2D(Collider2D& other) {
  if (!other.CompareTag("Player")) return;
  // Repeated calls on one tile add nothing: SpawnFire returns false once its key is recorded, even
  // if wet.
  if (FireSystem* grid = FireSystem::Instance.Get())
    grid->SpawnFire(other.gameObject()->transform().position());
}

}  // namespace ember
