/*
 * Keeps a value tidy and shows it through the anchors of the fill and handle. Pointer input
 * becomes a fraction of the control's width and arrow keys become steps; both end in SetValue,
 * which notifies on a change. Awake and SetValueWithoutNotify tidy the value and move the visuals
 * silently.
 */
#include "platform/controls/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

void Slider::Awake() {
  value = Clean(value);
  UpdateVisuals();
}

float Slider::Clean(float v) const {
  // std::clamp needs ordered bounds, and minValue may be the larger one in a reversed range.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  float clean = Clean(v);
  if (clean == value) {
    // The range or the attached rectangles may have changed even though the value did not.
    UpdateVisuals();
    return;
  }
  value = clean;
  UpdateVisuals();
  onValueChanged.Invoke(value);
  const MethodArg arg = value;
  InvokeControlCalls(onValueChangedCalls, *this, &arg);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clean(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: from 10 down to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
  return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  // The fill spans from the left edge to the value, the handle stands at the value.
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::DragTo(const PointerEvent& e) {
  if (!IsInteractable() || e.rect.width <= 0) return;
  SetNormalizedValue((e.position.x - e.rect.x) / e.rect.width);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  DragTo(e);
}

void Slider::OnDrag(const PointerEvent& e) {
  DragTo(e);
}

bool Slider::OnMove(int direction) {
  if (!IsInteractable() || direction == 0) return false;
  float step = wholeNumbers ? 1.f : (maxValue - minValue) / 10.f;
  SetValue(value + step * static_cast<float>(direction > 0 ? 1 : -1));
  // True even when the value was already at its limit, so the key still counts as used.
  return true;
}

}  // namespace ember
