#pragma once
// RoundFlame: the flame as the rooms below its own see it. The round controller's speed model
// reads where it is and the speed class of its section, the fire wall whether it has fallen
// behind, and a sprinkler soaks the flame in its trigger. The flame (Player) is the one kind; it
// registers with the round controller when it wakes.
#include "flow/speed_zone.h"
#include "platform/objects/behaviour.h"

namespace ember {

class RoundFlame : public Behaviour {
 public:
  // World x of the flame.
  virtual float PositionX() const = 0;
  // The speed class of the section the flame is in (Normal while it has none).
  virtual SpeedZone GetCurrentSpeedZone() const = 0;
  // A sprinkler's spray soaks the flame.
  virtual void HitBySprinkler() = 0;
};

}  // namespace ember
