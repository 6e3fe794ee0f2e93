/*
 * Looks up the sound list's files under the asset root and renders the set if one is absent,
 * logging the time taken.
 */
#include "app/synthesised_sounds.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/audio/sound_list.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/time/stopwatch.h"
#include "synth/sound_set.h"

namespace ember::app {

namespace fs = std::filesystem;

Result<void> SynthesiseMissingSounds() {
  const fs::path root = AssetRoot();
  bool missing = false;
  for (const SoundListEntry& entry : ReadSoundList(root.string()).entries)
    missing = missing || !fs::exists(root / entry.file);
  // An empty list leaves missing false, so nothing is rendered and the call succeeds.
  if (!missing) return {};
  Stopwatch watch = Stopwatch::StartNew();
  std::string error;
  // The renderer's own error text is carried into the returned failure.
  if (!synth::RenderSoundSet(root / "sounds", error))
    return Failure{"cannot render the sounds (" + error + ")"};
  Debug::Log("Sounds rendered in " + std::to_string(std::lround(watch.ElapsedSeconds() * 1000)) +
             " ms");
  return {};
}

}  // namespace ember::app
