/*
 * Keeps a canvas in the UI registry while it is enabled and derives its layout size from the
 * surface. ScaleFactorFor feeds the canvas's own settings into the static ScaleFactor, and RectFor
 * divides the surface by the result; scaleFactor and rect do this for the current Screen.
 */
#include "platform/controls/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/ui_registry.h"
#include "platform/data/component_registry.h"
#include "platform/objects/game_object.h"
#include "platform/render/screen.h"

namespace ember {

void Canvas::OnEnable() {
  if (UiRegistry* registry = UiRegistry::Current()) registry->Add(this);
}

void Canvas::OnDisable() {
  if (UiRegistry* registry = UiRegistry::Existing()) registry->Remove(this);
}

float Canvas::ScaleFactor(Vector2 reference, float match, int surfaceWidth, int surfaceHeight) {
  // The ratios below divide by the reference, so one without area falls back to scale 1.
  if (reference.x <= 0 || reference.y <= 0) return 1;
  float w = static_cast<float>(std::max(surfaceWidth, 1));
  float h = static_cast<float>(std::max(surfaceHeight, 1));
  // Blended in log space, so that twice as wide and half as tall at 0.5 keeps the scale at 1.
  float logWidth = std::log2(w / reference.x);
  float logHeight = std::log2(h / reference.y);
  float m = std::clamp(match, 0.f, 1.f);
  // For a 1920x1080 reference, match 0.5 and a 3840x1080 surface, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::ScaleFactorFor(int surfaceWidth, int surfaceHeight) const {
  return ScaleFactor(referenceResolution, matchWidthOrHeight, surfaceWidth, surfaceHeight);
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(Screen::width(), Screen::height());
}

Rect Canvas::RectFor(int surfaceWidth, int surfaceHeight) const {
  float s = ScaleFactorFor(surfaceWidth, surfaceHeight);
  return {0, 0, static_cast<float>(std::max(surfaceWidth, 1)) / s,
          static_cast<float>(std::max(surfaceHeight, 1)) / s};
}

Rect Canvas::rect() const {
  return RectFor(Screen::width(), Screen::height());
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so the canvas does not find itself.
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

}  // namespace ember
