#include "platform/controls/toggle.h"

#include "platform/data/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/objects/methods.h"

namespace ember {

void Toggle::Awake() {
  UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  isOn = on;
  UpdateGraphic();
  // The others of the group go off first, so listeners see one toggle on at a time.
  if (on)
    if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(*this);
  if (!notify) return;
  onValueChanged.Invoke(isOn);
  const MethodArg arg = isOn;
  InvokeControlCalls(onValueChangedCalls, *this, &arg);
}

void Toggle::UpdateGraphic() {
  if (Image* check = graphic.Get()) check->SetEnabled(isOn);
}

void Toggle::OnPointerUp(const PointerEvent& e) {
  if (e.inside()) OnSubmit();
}

void Toggle::OnSubmit() {
  if (!IsInteractable()) return;
  // In a group that needs one on, the one that is on stays on.
  if (isOn) {
    ToggleGroup* g = group.Get();
    if (g && !g->allowSwitchOff) return;
  }
  SetIsOn(!isOn);
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
  for (Toggle* t : Engine::Current().FindObjectsOfType<Toggle>(true))
    if (t != &on && t->group.Get() == this && t->isOn) t->SetIsOn(false);
}

}  // namespace ember
