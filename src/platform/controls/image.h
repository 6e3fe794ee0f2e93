#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its RectTransform. A
// Filled image shows only `fillAmount` of itself: from the left, from the bottom, or a pie
// slice clockwise from the top. A Sliced image keeps `sliceBorder` sprite pixels on every side
// at their own size (times `pixelsPerUnitMultiplier`, in canvas units) and stretches the rest,
// so rounded corners stay round. `raycastTarget` false lets presses through to what lies below.
#include "platform/objects/component.h"
#include "platform/render/sprite.h"

namespace ember {

enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };

}  // namespace ember
EMBER_ENUM_NAMES(ember::ImageType, "Simple", "Filled", "Sliced");
EMBER_ENUM_NAMES(ember::FillMethod, "Horizontal", "Vertical", "Radial360");
namespace ember {

class Image final : public Component {
  EMBER_COMPONENT(Image)

  Ref<Sprite> sprite;
  Color color = Color::white();
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  float sliceBorder = 0;
  float pixelsPerUnitMultiplier = 1;
  bool raycastTarget = true;
  // Not saved: the tint of the control this image shows (set by the control each frame).
  Color stateTint = Color::white();

  // Clamps to 0 ... 1 (a gauge may be handed anything).
  void SetFillAmount(float amount);
  // The part of the rectangle shown, as fractions (Horizontal and Vertical fills).
  Rect FilledFraction() const;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("sprite", sprite);
    v("color", color);
    v("imageType", type);  // "type" names the component in data files
    v("fillMethod", fillMethod);
    v("fillAmount", fillAmount);
    v("sliceBorder", sliceBorder);
    v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    v("raycastTarget", raycastTarget);
  }
};

}  // namespace ember
