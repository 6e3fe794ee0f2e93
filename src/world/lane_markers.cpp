#include "world/lane_markers.h"

#include "platform/objects/game_object.h"
#include "platform/physics/collider2d.h"
#include "world/game_camera.h"

namespace ember {

namespace {

// The camera controller on the object of a collider tagged "MainCamera", or null.
GameCamera* CameraEntering(const Collider2D& other) {
  GameObject* go = other.gameObject();
  if (!go->CompareTag("MainCamera")) return nullptr;
  return go->GetComponent<GameCamera>();
}

}  // namespace

void LaneCameraStart::OnTriggerEnter2D(Collider2D& other) {
  if (GameCamera* camera = CameraEntering(other)) camera->LaneCameraStart(transform().position().y);
}

void FreeCameraStart::OnTriggerEnter2D(Collider2D& other) {
  if (GameCamera* camera = CameraEntering(other)) camera->FreeCameraStart();
}

}  // namespace ember
