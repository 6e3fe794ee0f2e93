/*
 * Turns the image's type, method and amount into the visible part of a unit rectangle.
 */
#include "platform/controls/image.h"

#include <algorithm>

#include "platform/data/component_registry.h"
#include "platform/objects/methods.h"

namespace ember {

void Image::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.f, 1.f);
}

Rect Image::FilledFraction() const {
  if (type != ImageType::Filled) return {0, 0, 1, 1};
  // The public field can be written without SetFillAmount, so the range is enforced again here.
  float f = std::clamp(fillAmount, 0.f, 1.f);
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return {0, 0, f, 1};
    case FillMethod::Vertical:
      return {0, 0, 1, f};
    case FillMethod::Radial360:
      break;
  }
  return {0, 0, 1, 1};
}

}  // namespace ember
