#pragma once
// Intro: the first screen. Once it is shown and no view of its group is in a blocking
// transition, its elements leave and the main menu follows when the last of them is gone.
#include "platform/objects/behaviour.h"

namespace ember {

class Intro final : public Behaviour {
  EMBER_COMPONENT(Intro)
  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
  }

  void OnEnable() override { isIn_ = true; }
  void Update() override;

  // Shown and not yet leaving.
  bool isIn() const { return isIn_; }

 private:
  bool isIn_ = false;
};

}  // namespace ember
