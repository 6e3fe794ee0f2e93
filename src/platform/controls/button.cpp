/*
 * A pointer release inside the control's rectangle and a keyboard submit both end in Press, which
 * checks interactability before raising anything.
 */
#include "platform/controls/button.h"

#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

void Button::OnPointerUp(const PointerEvent& e) {
  if (e.inside()) Press();
}

void Button::OnSubmit() {
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
  InvokeControlCalls(onClickCalls, *this);
}

}  // namespace ember
