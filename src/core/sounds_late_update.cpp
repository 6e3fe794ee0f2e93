/*
 * Passes each late update on to Sounds, which holds all fade state.
 */
#include "core/sounds_late_update.h"

#include "core/sounds.h"

namespace ember {

void SoundsLateUpdate::LateUpdate() {
  Sounds::ManualLateUpdate();
}

}  // namespace ember
