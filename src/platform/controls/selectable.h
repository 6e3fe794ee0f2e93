#pragma once
// Selectable: what every control shares. `interactable` (and every CanvasGroup above it)
// decides whether it takes presses and keyboard focus; `targetGraphic` is the image tinted by
// its state (normal, highlighted under the pointer or focused, pressed, disabled).
#include "platform/controls/image.h"
#include "platform/objects/behaviour.h"
#include "platform/render/rect.h"

namespace ember {

// A pointer event as a control sees it: where the pointer is and where the control lies, both in
// pixels of the surface (origin at the top left, y down).
struct PointerEvent {
  Vector2 position;
  Rect rect;
  bool inside() const { return rect.Contains(position); }
};

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }
};

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  // The screen's obvious control: Enter or Space press it while no control has the focus, and
  // Tab starts from it.
  bool isDefault = false;
  Ref<Image> targetGraphic;
  ColorBlock colors;

  // Interactable itself and under every CanvasGroup above it, active and enabled.
  bool IsInteractable() const;
  // The tint of `targetGraphic` for the present state.
  Color StateColor() const;
  // Keeps the target graphic's tint in step with the state.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Pointer and keyboard input, delivered by the EventSystem.
  virtual void OnPointerDown(const PointerEvent& e) {}
  virtual void OnDrag(const PointerEvent& e) {}
  // `e.inside()` tells whether the press ended on the control (a click).
  virtual void OnPointerUp(const PointerEvent& e) {}
  // Enter or Space while focused.
  virtual void OnSubmit() {}
  // Left/right arrows while focused; true when the control used the key (a slider does).
  virtual bool OnMove(int direction) { return false; }

  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("interactable", interactable);
    v("isDefault", isDefault);
    v("targetGraphic", targetGraphic);
    v("colors", colors);
  }

 private:
  friend class EventSystem;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace ember
