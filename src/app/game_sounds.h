#pragma once
// The game's sounds for a run of the app: the "Sounds" node built from the sound list, kept
// across scene loads and registered with the sound registry, so the round's music and effects
// play by name. (The menu scene's view group will take over the registration once it exists.)
namespace ember::app {

// Returns the number of sounds registered.
int SetUpGameSounds();

}  // namespace ember::app
