/*
 * Decides whether a control takes input and writes the matching tint to its target image. Update
 * recomputes the tint, so a change of group, focus or press shows without a notification.
 */
#include "platform/controls/selectable.h"

#include "platform/controls/canvas_group.h"
#include "platform/controls/event_system.h"
#include "platform/objects/game_object.h"

namespace ember {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    CanvasGroup* group = t->gameObject()->GetComponent<CanvasGroup>();
    // The walk starts at the control's own object, and a disabled group does not count.
    if (group && group->enabled() && !group->interactable) return false;
  }
  return true;
}

Color Selectable::StateColor() const {
  if (!IsInteractable()) return colors.disabledColor;
  // Order matters: a control both pressed and hovered shows the pressed colour.
  if (pressed_) return colors.pressedColor;
  EventSystem* events = EventSystem::current();
  if (hovered_ || (events && events->focused() == this)) return colors.highlightedColor;
  return colors.normalColor;
}

void Selectable::OnEnable() {
  if (Image* graphic = targetGraphic.Get()) graphic->stateTint = StateColor();
}

void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  // Written directly, so the result does not depend on what isActiveAndEnabled() returns during
  // this call.
  if (Image* graphic = targetGraphic.Get()) graphic->stateTint = colors.disabledColor;
}

void Selectable::Update() {
  if (Image* graphic = targetGraphic.Get()) graphic->stateTint = StateColor();
}

}  // namespace ember
