#pragma once
// The game's sounds for a run of the app: the "Sounds" node built from the sound list, kept
// across scene loads and registered with the sound registry, so the round's music and effects
// play by name.
#include <future>
#include <string_view>

#include "platform/audio/sound_list.h"
#include "platform/objects/game_object.h"

namespace ember::app {

// The game's sound files read and decoded on a worker thread, from now on: `play` has them
// read while its window opens.
std::future<SoundFiles> ReadGameSoundsInBackground();

// Returns the number of sounds registered; without `files` they are read now.
int SetUpGameSounds();
int SetUpGameSounds(SoundFiles files);

// Opens a scene the way every run of the app does (`play`, `sim`, `screenshot`): the sounds
// first (unless the scene is the menu, which brings its own), then a single load of the scene.
// kNoScene when it cannot be loaded.
SceneId LoadGameScene(std::string_view scene);
SceneId LoadGameScene(std::string_view scene, SoundFiles sounds);

}  // namespace ember::app
