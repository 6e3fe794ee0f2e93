#pragma once
// Button: raises onClick, then makes the calls of `onClickCalls` (set up in data), when a press
// that began on it ends on it, or when Enter or Space is pressed while it has the keyboard focus.
#include <vector>

#include "platform/controls/control_call.h"
#include "platform/controls/selectable.h"
#include "platform/engine/event.h"

namespace ember {

class Button final : public Selectable {
  EMBER_COMPONENT(Button)

  Event<> onClick;
  std::vector<ControlCall> onClickCalls;

  void OnPointerUp(const PointerEvent& e) override;
  void OnSubmit() override;
  // Raises onClick when interactable (what a press does).
  void Press();

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("onClickCalls", onClickCalls);
  }
};

}  // namespace ember
