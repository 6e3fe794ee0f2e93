#pragma once
// Canvas: the root of a tree of UI elements, drawn over the world after every camera. Screens
// are laid out for `referenceResolution` and scaled with the surface: the scale factor blends
// the width ratio and the height ratio in log space by `matchWidthOrHeight` (0 = follow the
// width, 1 = follow the height), so a wide or tall window keeps every anchor where it belongs
// while the controls keep a sensible size. Canvases draw in rising `sortingOrder` (ties in
// creation order); later canvases are on top and are hit first.
#include "platform/objects/component.h"
#include "platform/render/rect.h"

namespace ember {

class Canvas final : public Component {
  EMBER_COMPONENT(Canvas)

  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Canvas units per pixel inverted: one canvas unit is scaleFactor() pixels on the Screen.
  float scaleFactor() const;
  float ScaleFactorFor(int surfaceWidth, int surfaceHeight) const;
  static float ScaleFactor(Vector2 referenceResolution, float match, int surfaceWidth,
                           int surfaceHeight);
  // The canvas's own rectangle in canvas units (origin at the bottom left) for the Screen.
  Rect rect() const;
  Rect RectFor(int surfaceWidth, int surfaceHeight) const;
  // A canvas under another canvas is laid out as an element of that one.
  bool isRootCanvas() const;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("sortingOrder", sortingOrder);
  }
};

}  // namespace ember
