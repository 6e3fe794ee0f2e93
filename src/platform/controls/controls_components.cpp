// What the UI module adds: its controls, the methods data may call on them, the check of calls
// set up in data, and the canvases' drawing over the frame.
#include "platform/controls/button.h"
#include "platform/controls/canvas.h"
#include "platform/controls/canvas_group.h"
#include "platform/controls/control_call.h"
#include "platform/controls/event_system.h"
#include "platform/controls/image.h"
#include "platform/controls/rect_transform.h"
#include "platform/controls/slider.h"
#include "platform/controls/toggle.h"
#include "platform/controls/ui_painter.h"
#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

void RegisterControlsComponents(ComponentRegistry& registry) {
  registry.Add<Button>();
  registry.Add<Canvas>();
  registry.Add<CanvasGroup>();
  registry.Add<EventSystem>();
  registry.Add<Image>();
  registry.Add<RectTransform>();
  registry.Add<Slider>();
  registry.Add<Toggle>();
  registry.Add<ToggleGroup>();
  EMBER_METHOD(Button, Press);
  EMBER_METHOD(Image, SetFillAmount);
  EMBER_METHOD(Slider, SetValue);
  EMBER_METHOD(Toggle, SetIsOn);

  RegisterControlCallChecks();
  RegisterUiPainter();
}

}  // namespace ember
