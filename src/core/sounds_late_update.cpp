#include "core/sounds_late_update.h"

#include "core/sounds.h"
#include "platform/data/component_registry.h"

EMBER_REGISTER_COMPONENT(ember::SoundsLateUpdate);

namespace ember {

void SoundsLateUpdate::LateUpdate() {
  Sounds::ManualLateUpdate();
}

}  // namespace ember
