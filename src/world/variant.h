#pragma once
// Variant: shows one of its children, chosen at random each time its object is switched on
// (so every new chunk dresses itself differently).
#include "platform/objects/behaviour.h"

namespace ember {

class Variant final : public Behaviour {
  EMBER_COMPONENT(Variant)

  // 0 ... 1; chooses the child: floor(Slider * children), the last one at 1.
  float Slider = 0;
  int currentActiveChild = -1;  // none chosen yet

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("Slider", Slider);
  }

  // Shows the child chosen by Slider and hides the one shown before (all others the first time).
  void ActivateChild();

  void OnEnable() override;
};

}  // namespace ember
