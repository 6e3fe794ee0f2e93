#pragma once
// Which build is running, for recordings: a recording is only played back by the executable
// that made it. The id is the FNV-1a 64 hash of the executable's own bytes, so any change to
// the code, the compiler or its options makes another id, whatever the version says.
#include <string>

namespace ember::app {

// "fnv1a64-exe:" and sixteen hex digits; read once, then remembered.
const std::string& BuildId();

// Which game data the run plays on: "fnv1a64:" and the hash of every file under the asset
// root (names and bytes, in name order) but the sounds, which change nothing a round does.
// Read anew at each call: `--assets` may point elsewhere.
std::string AssetsId();

}  // namespace ember::app
