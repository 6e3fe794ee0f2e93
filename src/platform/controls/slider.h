#pragma once
// Slider: a value between minValue and maxValue, dragged along its rectangle from left to
// right (the `fillRect` grows with it and the `handleRect` rides at its end) or stepped with
// the left and right arrow keys while focused (a tenth of the range, or 1 for whole numbers).
// onValueChanged is raised for every change of the value, not for a SetValue to the same value;
// then the calls of `onValueChangedCalls` (set up in data) are made, Value ones with the value.
#include <vector>

#include "platform/controls/control_call.h"
#include "platform/controls/rect_transform.h"
#include "platform/controls/selectable.h"
#include "platform/engine/event.h"

namespace ember {

class Slider final : public Selectable {
  EMBER_COMPONENT(Slider)

  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;
  std::vector<ControlCall> onValueChangedCalls;

  void Awake() override;
  // Clamps (and rounds for whole numbers), moves the fill and handle, and notifies on change.
  void SetValue(float v);
  // The same without telling the listeners (setting a control up from stored settings).
  void SetValueWithoutNotify(float v);
  // 0 ... 1 along the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  bool OnMove(int direction) override;

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("value", value);
    v("wholeNumbers", wholeNumbers);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("onValueChangedCalls", onValueChangedCalls);
  }

 private:
  float Clean(float v) const;
  void UpdateVisuals();
  void DragTo(const PointerEvent& e);
};

}  // namespace ember
