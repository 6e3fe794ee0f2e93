#pragma once
// Drives the sound registry's fades once per frame, after all other per-frame work.
#include "platform/objects/behaviour.h"

namespace ember {

class SoundsLateUpdate final : public Behaviour {
  EMBER_COMPONENT(SoundsLateUpdate)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }
  void LateUpdate() override;
};

}  // namespace ember
