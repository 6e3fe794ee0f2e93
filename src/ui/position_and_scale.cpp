/*
 * Captures an element's present look and blends two looks field by field. The eased variants only
 * reshape t and pass it to Lerp, which alone checks for null, clamps and does the arithmetic.
 */
#include "ui/position_and_scale.h"

#include <algorithm>

#include "core/ease.h"
#include "platform/controls/canvas_group.h"
#include "platform/objects/game_object.h"
#include "ui/element_look.h"

namespace ember {

PositionAndScale::PositionAndScale(const Transform& element) {
  Position = ReadElementPosition(element);
  // One number stands for all three axes, so a non-uniform scale is reduced to its x.
  Scale = element.localScale().x;
  if (auto* group = element.gameObject()->GetComponent<CanvasGroup>()) Alpha = group->alpha;
}

PositionAndScale PositionAndScale::Lerp(const PositionAndScale* a, const PositionAndScale* b,
                                        float t) {
  PositionAndScale result;
  if (!a || !b) return result;
  // Limits the eased value too; from scale 1 to 2, t = 0.25 gives 1.25 and t = 1.5 gives 2.
  t = std::clamp(t, 0.0f, 1.0f);
  result.Position = a->Position + (b->Position - a->Position) * t;
  result.Scale = a->Scale + (b->Scale - a->Scale) * t;
  result.Alpha = a->Alpha + (b->Alpha - a->Alpha) * t;
  return result;
}

PositionAndScale PositionAndScale::QuadInOutLerp(const PositionAndScale* a,
                                                 const PositionAndScale* b, float t) {
  return Lerp(a, b, Ease::QuadraticInOut(t));
}

PositionAndScale PositionAndScale::QuadOutLerp(const PositionAndScale* a, const PositionAndScale* b,
                                               float t) {
  return Lerp(a, b, Ease::QuadraticOut(t));
}

}  // namespace ember
