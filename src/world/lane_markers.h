#pragma once
// Lane markers inside the chunks: small trigger objects the camera's collider passes into.
// A LaneCameraStart's own world height is the lane's centre height; a FreeCameraStart lets the
// camera follow the flame vertically. Neither has saved fields.
#include "platform/objects/behaviour.h"

namespace ember {

// The camera entering switches to lane mode at this marker's height.
class LaneCameraStart : public Behaviour {
  EMBER_COMPONENT(LaneCameraStart)
  void OnTriggerEnter2D(Collider2D& other) override;
};

// The camera entering switches to free mode.
class FreeCameraStart : public Behaviour {
  EMBER_COMPONENT(FreeCameraStart)
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace ember
