#pragma once
// The game's sounds are rendered by its own synthesiser. A desktop build renders them at build
// time into its assets; a web page downloads none and renders them into its in-memory file
// system as it starts (well under a second), which keeps the download small.
#include "platform/engine/result.h"

namespace ember::app {

// Renders the whole sound set into the assets' sounds/ folder when a file the sound list
// names is missing there; nothing when all are present.
Result<void> SynthesiseMissingSounds();

}  // namespace ember::app
