#pragma once
// CanvasGroup: fades and switches off a whole branch of the UI. Its alpha multiplies with every
// group above it; a branch is interactable only when every group above says so, and a group
// that does not block raycasts lets presses fall through its branch to what lies beneath.
#include "platform/objects/component.h"

namespace ember {

class CanvasGroup final : public Component {
  EMBER_COMPONENT(CanvasGroup)

  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace ember
