#pragma once
// EventSystem: routes the pointer (mouse button 0 and touches, which the input layer reports as
// that button) and the keyboard to the UI controls. Made once from the resource template
// "EventSystem" (EnsureExists) and kept across scene loads.
//
// Pointer: a press goes to the topmost control under it (what is drawn last is hit first;
// CanvasGroups that do not block raycasts and images that are not raycast targets let it
// through; a plain picture that is a target takes the press for nobody). A press that began on
// the UI belongs to it until it is released, the release frame included: the game's press
// queries ignore it (IsPointerOverControl), so tapping a button never lifts the flame, while a
// press that began on the game stays the game's when it slides onto a button.
//
// Keyboard: Tab moves the focus to the next interactable control of the shown screens, in
// drawing order, wrapping around, starting at the default control (Selectable::isDefault); a
// control that another screen covers (the pointer could not reach its middle) is left out; once a
// control has the focus, the arrow keys move it to the nearest control that way (Left/Right step a
// focused slider instead). The arrows alone never start the focus, since the game steers with them.
// The focused control is outlined. Enter or Space press it, or the topmost default control while
// nothing has the focus; Escape (or a phone's back gesture) raises OnBack. While a control has the
// keyboard focus, Space presses that control and is not the game's press (IsKeyboardCaptured) until
// it is released, even when the press hid the control. Any pointer press drops the focus, so does
// hiding its control.
#include <vector>

#include "platform/controls/selectable.h"
#include "platform/controls/ui_layout.h"
#include "platform/engine/event.h"
#include "platform/input/input.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/ref.h"

namespace ember {

class Canvas;

class EventSystem final : public Behaviour {
  EMBER_COMPONENT(EventSystem)

  // A held arrow repeats after `repeatDelay` seconds, `repeatRate` times a second.
  float repeatDelay = 0.4f;
  float repeatRate = 10;

  Event<> OnBack;

  static EventSystem* current();
  // The running one, or one made from the resource template "EventSystem" (null when the
  // template is missing).
  static EventSystem* EnsureExists();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // True while the pointer's press began on a control and is still held (or ends this frame).
  bool IsPointerOverControl() const;
  // True while a control has the keyboard focus: Space and Enter belong to it.
  bool IsKeyboardCaptured() const;

  Selectable* focused() const { return focused_.Get(); }
  void SetFocus(Selectable* control);
  // The control under a pixel of the surface (null when the UI lets the press through).
  Selectable* ControlAt(Vector2 pixel) const;
  // Whether anything of the UI (a control or a raycast-target image) takes a press at the pixel.
  bool BlocksPointerAt(Vector2 pixel) const;
  // Every interactable control of the shown screens that nothing covers, in drawing order
  // (keyboard focus order).
  std::vector<Selectable*> FocusOrder() const;
  // The topmost default control of FocusOrder (null when there is none).
  Selectable* DefaultControl() const;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("repeatDelay", repeatDelay);
    v("repeatRate", repeatRate);
  }

 private:
  void HandlePointer();
  void HandleKeys();
  // Tab order: the next (or previous) control, wrapping around.
  void MoveFocus(int step);
  // Enter or Space with nothing focused: the default control, once it has stood still a frame.
  void PressDefaultControl();
  // Arrow keys: the nearest control that way on the screen (y down), else the next in order.
  void Navigate(Vector2 direction);
  // Laid out for the Screen now (screens are shown and hidden at any moment).
  const UiLayout& Layout() const;
  static std::vector<Selectable*> FocusOrderIn(const UiLayout& layout);
  static Selectable* DefaultControlIn(const UiLayout& layout);
  static const UiNode* TopTargetAt(const UiLayout& layout, Vector2 pixel);
  PointerEvent EventFor(const Selectable& control, Vector2 pixel) const;

  mutable UiLayout layout_;
  Ref<Selectable> pressed_;
  Ref<Selectable> focused_;
  Ref<Selectable> hovered_;
  Vector2 lastPointer_{-1, -1};
  bool pointerOnUi_ = false;  // the present press began on the UI
  bool spaceOnUi_ = false;
  bool touchPress_ = false;  // the last press was a finger    // Space went down on a focused
                             // control and is still held
  mutable int pressCheckFrame_ = -1;
  mutable bool pressCheckResult_ = false;
  Ref<Selectable> settledDefault_;  // the default control of the last frame, and where it lay
  Rect settledRect_;
  KeyCode heldArrow_ = KeyCode::None;
  float arrowTimer_ = 0;
};

}  // namespace ember
