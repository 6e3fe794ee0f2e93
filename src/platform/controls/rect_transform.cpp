#include "platform/controls/rect_transform.h"

#include "platform/controls/canvas.h"
#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"
#include "platform/render/screen.h"

namespace ember {

namespace {

// The rectangle children of `t` are laid out in, in canvas units from the canvas's corner.
// Objects without a RectTransform pass their parent's rectangle on; outside any canvas the
// surface itself (in pixels) is the parent.
Rect RectOf(const Transform* t) {
  for (; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (Canvas* canvas = go->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
      return canvas->rect();
    if (RectTransform* rt = go->GetComponent<RectTransform>()) return rt->canvasRect();
  }
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

Rect RectTransform::LayoutIn(const Rect& parent) const {
  Vector2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  Vector2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  Vector2 span = hi - lo;
  Vector2 size = span + sizeDelta;
  // The anchor reference point sits between the anchors where the pivot sits in the element.
  Vector2 reference{lo.x + span.x * pivot.x, lo.y + span.y * pivot.y};
  Vector2 pivotAt = reference + anchoredPosition;
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::canvasRect() const {
  if (Canvas* own = gameObject()->GetComponent<Canvas>(); own && own->isRootCanvas())
    return own->rect();
  return LayoutIn(RectOf(transform().parent()));
}

Rect RectTransform::rect() const {
  Rect parent = RectOf(transform().parent());
  Rect mine = canvasRect();
  return {mine.x - parent.x, mine.y - parent.y, mine.width, mine.height};
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) found = c;
  return found;
}

void RectTransform::SetSize(Vector2 size) {
  Rect parent = RectOf(transform().parent());
  Vector2 span{parent.width * (anchorMax.x - anchorMin.x),
               parent.height * (anchorMax.y - anchorMin.y)};
  sizeDelta = size - span;
}

}  // namespace ember
