#include "world/repeating_background.h"

#include <cmath>

#include "flow/level.h"
#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"

namespace ember {

void RepeatingBackground::Awake() {
  pos = transform().position();
  for (Collider2D* collider : gameObject()->GetComponentsInChildren<Collider2D>()) {
    if (!collider->enabled() || collider->isTrigger()) continue;
    isBlocking = true;
    if (auto* box = dynamic_cast<BoxCollider2D*>(collider)) {
      const float scale = transform().lossyScale().x;
      boxWorldSize = box->size() * scale;
      boxWorldOffset = box->offset() * scale;
    }
    break;
  }
}

float RepeatingBackground::PlaceFor(float cameraX) const {
  // Truncation towards zero on both divisions, as the repeat places are counted from x = 0.
  const int k = static_cast<int>(cameraX / offset);
  const int base = (k / count) * count + indexOffset;
  const float x1 = offset * static_cast<float>(base);
  const float x2 = offset * static_cast<float>(base + count);
  return std::fabs(x1 - cameraX) < std::fabs(x2 - cameraX) ? x1 : x2;
}

void RepeatingBackground::LateUpdate() {
  const Camera* mainCamera = Camera::main();
  // Without a spacing or a copy count there is no strip to cover.
  if (!mainCamera || offset == 0 || count < 1) return;
  const float x = PlaceFor(mainCamera->transform().position().x);
  if (isBlocking || !allowedInBlockedOffAreas) {
    const Level* level = Level::Instance.Get();
    if (level && level->IsWithinNonblockingArea(x + boxWorldOffset.x, pos.y + boxWorldOffset.y,
                                                boxWorldSize, 0))
      return;  // stays where it is this frame
  }
  pos.x = x;
  transform().SetPosition(pos);
}

}  // namespace ember
