#pragma once
// Helpers on scene nodes: layers of a whole subtree, paths, parts got or added, and fitting a
// user-interface rectangle to a camera's viewport.
#include <string>

#include "platform/objects/game_object.h"
#include "platform/render/camera.h"

namespace ember {

// Sets the layer of `root` and of every node below it. Depth first without recursion, through
// one shared stack, so it must not be entered again while it runs (it calls nothing that could).
void SetLayerToThisAndChildren(Transform& root, int layer);

// "Room/Lamp/Light": the names from the scene root down to `node`.
std::string GetPath(const Transform& node);

// The T on the same object as `part`, added when there is none.
template <class T>
T* GetOrAddComponent(Component& part) {
  GameObject* go = part.gameObject();
  if (T* found = go->GetComponent<T>()) return found;
  return go->AddComponent<T>();
}

// Fits a user-interface rectangle horizontally to the camera's viewport (split-screen and
// letterboxed cameras); its vertical anchors stay. Nothing happens without a camera.
template <class UiRect>
void SetTransformRectToPlayerCamera(UiRect& rect, const Camera* camera) {
  if (!camera) return;
  const Rect& viewport = camera->rect;
  rect.anchorMin = Vector2(viewport.x, rect.anchorMin.y);
  rect.anchorMax = Vector2(rect.anchorMin.x + viewport.width, rect.anchorMax.y);
}

}  // namespace ember
