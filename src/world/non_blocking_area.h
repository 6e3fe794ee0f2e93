#pragma once
// NonBlockingArea: marks an area that solid repeating scenery must keep out of. Its object
// carries a box collider on the layer the round controller names in NonBlockingAreaLayer; the
// round controller's IsWithinNonblockingArea asks those boxes. No fields, no behaviour.
#include "platform/objects/behaviour.h"

namespace ember {

class NonBlockingArea final : public Behaviour {
  EMBER_COMPONENT(NonBlockingArea)
};

}  // namespace ember
