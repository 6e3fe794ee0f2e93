#pragma once
// PostProcessLayer: a camera's finishing pass (a warm bloom around bright places and a soft
// vignette). Switch it off with `enabled`; the low quality level does.
#include "platform/objects/component.h"

namespace ember {

class PostProcessLayer final : public Component {
  EMBER_COMPONENT(PostProcessLayer)

  float bloomIntensity = 0.6f;
  float vignette = 0.35f;

  template <class V>
  void Fields(V& v) {
    Component::Fields(v);
    v("bloomIntensity", bloomIntensity);
    v("vignette", vignette);
  }
};

}  // namespace ember
