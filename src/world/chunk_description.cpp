/*
 * Turns the extents into world bounds from the object's current x: at x = 20, left -5 and right 5
 * give 15 to 25.
 */
#include "world/chunk_description.h"

#include "platform/objects/game_object.h"

namespace ember {

void ChunkDescription::Awake() {
  lanes.clear();
  for (LaneCameraStart* marker : gameObject()->GetComponentsInChildren<LaneCameraStart>())
    lanes.push_back(marker);
}

float ChunkDescription::GetLeftPosition() const {
  return transform().position().x + left;
}
float ChunkDescription::GetRightPosition() const {
  return transform().position().x + right;
}

}  // namespace ember
