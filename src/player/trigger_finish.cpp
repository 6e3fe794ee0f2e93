/*
 * Ends the current level as won when a collider tagged Player enters, and ignores other colliders.
 */
#include "player/trigger_finish.h"

#include "flow/level.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"

namespace ember {

void TriggerFinish::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag("Player")) return;
  if (Level* level = Level::Instance.Get()) level->Finish(true);
}

}  // namespace ember
