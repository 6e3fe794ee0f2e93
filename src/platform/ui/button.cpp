/*
 * Pointer release and submit both go through one interactability check, which alone decides
 * whether onClick is raised.
 */
#include "platform/ui/button.h"

#include "platform/data/component_registry.h"

namespace ember {

EMBER_REGISTER_COMPONENT(Button);

void Button::OnPointerUp(const PointerEvent& e) {
  if (e.inside()) Press();
}

void Button::OnSubmit() {
  Press();
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace ember
