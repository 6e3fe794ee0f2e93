#include "world/parallax.h"

#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/sorting_layer.h"
#include "platform/render/sprite_renderer.h"

namespace ember {

void Parallax::Awake() {
  yOffset = transform().localPosition().y;
  SortingLayer_Background = SortingLayer::NameToID("Background");
  SortingLayer_FarBackground = SortingLayer::NameToID("FarFarAway");
}

void Parallax::SetSortingLayer(int id) {
  for (SpriteRenderer* sprite : gameObject()->GetComponentsInChildren<SpriteRenderer>())
    sprite->SetSortingLayerID(id);
}

void Parallax::LateUpdate() {
  const Camera* mainCamera = Camera::main();
  if (!mainCamera) return;
  const Vector3 cameraPosition = mainCamera->transform().position();
  const float cx = cameraPosition.x;

  const float speed = isSky ? SkySpeed : BackgroundSpeed;
  const float left = LimitLeft ? Left : 0;
  const float d = cx - left;

  // Renderers are touched only when the side changes; a layer first seen far away keeps its
  // authored layers.
  if (d < kInFrontDistance && !IsInfront) {
    IsInfront = true;
    SetSortingLayer(SortingLayer_Background);
  } else if (d >= kInFrontDistance && IsInfront) {
    IsInfront = false;
    SetSortingLayer(SortingLayer_FarBackground);
  }

  moveFromStart = speed * d;
  newX = moveFromStart + left + 1.5f * Width;
  // A layer without a width has nothing to repeat: it is neither wrapped nor held back.
  if (Width > 0) {
    if (moveFromStart > 0.5f * Width) {
      const float t = newX - cx + 0.5f * Width;
      const float r = t - std::floor(t / Width) * Width;
      newXDistanceFromCamera = r - 0.5f * Width;
      newX = cx + newXDistanceFromCamera;
    }
    if (LimitRight && newX + Width > Right) {
      overflowTimes = static_cast<int>(std::floor((newX + Width - Right) / Width));
      newX -= Width * static_cast<float>(overflowTimes);
    }
  }
  transform().SetPosition({newX, cameraPosition.y + yOffset, transform().position().z});
}

}  // namespace ember
