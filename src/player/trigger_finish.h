#pragma once
// TriggerFinish: the finish line. The flame flying into its trigger ends the round as won.
#include "platform/objects/behaviour.h"

namespace ember {

class TriggerFinish final : public Behaviour {
  EMBER_COMPONENT(TriggerFinish)

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace ember
