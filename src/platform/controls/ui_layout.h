#pragma once
// The shown UI laid out on a surface, back to front: every active object under a root canvas
// that is switched on, canvases in drawing order, each object before its children and children
// in sibling order. Drawing walks it forwards, hit tests walk it backwards, so what is drawn on
// top is hit first.
#include <vector>

#include "platform/render/rect.h"

namespace ember {

class Canvas;
class Component;
class GameObject;
class Image;
class Text;

struct UiNode {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  Rect rect;                 // pixels of the surface, origin at the top left, y down
  float pixelsPerUnit = 1;   // pixels per canvas unit vertically (canvas scale x local scales)
  float canvasScale = 1;     // pixels per canvas unit of the canvas itself
  float alpha = 1;           // every CanvasGroup above multiplied
  bool interactable = true;  // every CanvasGroup above allows it
  bool blocksRaycasts = true;
  Image* image = nullptr;  // the object's own, if it has one
  Text* text = nullptr;
};

class UiLayout {
 public:
  // Lays out every shown canvas for a surface of this size.
  void Build(int surfaceWidth, int surfaceHeight);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  // The node of an object, or null when it is not shown.
  const UiNode* Find(const GameObject* object) const;

 private:
  // Canvas units map to the canvas's own units by offset + scale * point.
  struct Mapping {
    float ox = 0, oy = 0, sx = 1, sy = 1;
  };
  void Visit(GameObject& object, const Rect& parentRect, const Mapping& parentMap,
             const UiNode& parentNode);

  std::vector<UiNode> nodes_;
  std::vector<Component*> components_;  // of the object being visited
  float canvasScale_ = 1;
  float surfaceHeight_ = 1;
};

}  // namespace ember
