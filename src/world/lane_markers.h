#pragma once
// Lane markers inside the chunks: small trigger objects the camera's collider passes into.
// A LaneCameraStart's own world height is the lane's centre height; a FreeCameraStart lets the
// camera follow the flame vertically. Neither has saved fields.
#include "platform/behaviour.h"

namespace ember {

class LaneCameraStart : public Behaviour {
  EMBER_COMPONENT(LaneCameraStart)
};

class FreeCameraStart : public Behaviour {
  EMBER_COMPONENT(FreeCameraStart)
};

}  // namespace ember
