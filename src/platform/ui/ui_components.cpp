// What the UI module adds: its controls, the methods data may call on them, the check of calls
// set up in data, and the canvases' drawing over the frame.
#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/control_call.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_painter.h"

namespace ember {

void RegisterUiComponents(ComponentRegistry& registry) {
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
