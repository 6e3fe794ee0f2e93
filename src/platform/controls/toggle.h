#pragma once
// Toggle: on or off, flipped by a click or by Enter/Space while focused; `graphic` (the check
// mark) is shown while on. Toggles of one ToggleGroup turn each other off: turning one on turns
// the others off, and a click on the one that is on leaves it on unless the group allows none.
#include <vector>

#include "platform/controls/control_call.h"
#include "platform/controls/selectable.h"
#include "platform/engine/event.h"

namespace ember {

class ToggleGroup;

class Toggle final : public Selectable {
  EMBER_COMPONENT(Toggle)

  bool isOn = false;
  Ref<Image> graphic;
  Ref<ToggleGroup> group;
  Event<bool> onValueChanged;
  // Made after onValueChanged; Value calls get the new state.
  std::vector<ControlCall> onValueChangedCalls;

  void Awake() override;
  // Notifies on change (and turns the group's others off when turned on).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerUp(const PointerEvent& e) override;
  void OnSubmit() override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("isOn", isOn);
    v("graphic", graphic);
    v("group", group);
    v("onValueChangedCalls", onValueChangedCalls);
  }

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();
};

class ToggleGroup final : public Component {
  EMBER_COMPONENT(ToggleGroup)

  bool allowSwitchOff = false;

  // Turns every other toggle of the group off (with their notifications).
  void NotifyToggleOn(Toggle& on);

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("allowSwitchOff", allowSwitchOff);
  }
};

}  // namespace ember
