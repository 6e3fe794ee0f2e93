#pragma once
// RectTransform: the rectangle of a UI element, laid out inside its parent's rectangle (the
// Canvas's own rectangle at the root). Canvas units, y up. The anchors are fractions of the
// parent's rectangle: equal anchors pin a point, apart they stretch the element with the parent.
// `anchoredPosition` moves the pivot away from the anchor reference point (the anchors' point
// blended by the pivot), and `sizeDelta` is the size beyond the anchors' span: with equal
// anchors it is simply the size. The object's Transform still holds its local scale (applied
// about the pivot); its rotation is not used by the UI.
#include "platform/objects/component.h"
#include "platform/render/rect.h"

namespace ember {

class Canvas;

class RectTransform final : public Component {
  EMBER_COMPONENT(RectTransform)

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // The rectangle after layout, relative to the bottom-left corner of the parent's rectangle.
  Rect rect() const;
  // The same in the canvas's units from the canvas's bottom-left corner (scales not applied).
  Rect canvasRect() const;
  // The rectangle laid out in a parent rectangle given in any units.
  Rect LayoutIn(const Rect& parent) const;
  // The canvas this element is drawn on (null when none is above it).
  Canvas* canvas() const;

  // Sets the size along both axes without touching the anchors (like resizing in an editor).
  void SetSize(Vector2 size);

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }
};

}  // namespace ember
