#pragma once
// What a test that starts the game as the app does needs first: no stored settings, no sounds
// left from an earlier test, the build's assets, and a quiet log.
#include "core/sounds.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/prefs/player_prefs.h"

namespace ember::test {

inline void StartFromAFreshGame() {
  Debug::SetEchoToStderr(false);
  Sounds::Clear();
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();
  SetAssetRoot(EMBER_ASSETS_DIR);
}

}  // namespace ember::test
