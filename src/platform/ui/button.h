#pragma once
// Button: raises onClick when a press that began on it ends on it, or when Enter or Space is
// pressed while it has the keyboard focus.
#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace ember {

class Button final : public Selectable {
  EMBER_COMPONENT(Button)

  Event<> onClick;

  void OnPointerUp(const PointerEvent& e) override;
  void OnSubmit() override;
  // Raises onClick when interactable (what a press does).
  void Press();

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
  }
};

}  // namespace ember
