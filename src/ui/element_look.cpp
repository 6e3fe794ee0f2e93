/*
 * Reads and writes an element's place by the same test, a RectTransform on its object, so that a
 * position read here can be written back to the same element.
 */
#include "ui/element_look.h"

#include "platform/controls/rect_transform.h"
#include "platform/objects/game_object.h"

namespace ember {

Vector3 ReadElementPosition(const Transform& element) {
  if (auto* rect = element.gameObject()->GetComponent<RectTransform>()) {
    Vector2 p = rect->anchoredPosition;
    return {p.x, p.y, 0};
  }
  return element.localPosition();
}

void WriteElementPosition(Transform& element, Vector3 position) {
  if (auto* rect = element.gameObject()->GetComponent<RectTransform>()) {
    rect->anchoredPosition = {position.x, position.y};
    return;
  }
  element.SetLocalPosition(position);
}

}  // namespace ember
