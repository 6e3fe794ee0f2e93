/*
 * Shifts a piece from its remembered starting place in proportion to its distance from the camera.
 */
#include "world/parallax_object.h"

#include "platform/objects/game_object.h"
#include "platform/render/camera.h"

namespace ember {

void ParallaxObject::Start() {
  position = transform().position();
}

void ParallaxObject::LateUpdate() {
  const Camera* mainCamera = Camera::main();
  if (!mainCamera) return;
  const float cx = mainCamera->transform().position().x;
  // Working from the stored start keeps shifts from adding up; start 10, camera 30, Speed -0.1
  // gives 12.
  transform().SetPosition({position.x + (position.x - cx) * Speed, position.y, position.z});
}

}  // namespace ember
