#include "app/game_sounds.h"

#include <string>
#include <vector>

#include "app/start_scene.h"

#include "core/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/background_work.h"
#include "platform/objects/game_object.h"
#include "platform/scenes/scene_manager.h"

namespace ember::app {

std::future<SoundFiles> ReadGameSoundsInBackground() {
  // The asset root is read here, on the main thread; the worker only reads files.
  return RunInBackground([dir = AssetRoot().string()] { return ReadSoundFiles(dir, 2); });
}

int SetUpGameSounds() {
  return SetUpGameSounds(ReadSoundFiles(AssetRoot().string()));
}

int SetUpGameSounds(SoundFiles files) {
  GameObject* node = BuildSoundsNode(std::move(files));
  if (!node) return 0;
  DontDestroyOnLoad(node);
  std::vector<AudioSource*> sources;
  for (Transform* child : node->transform().children())
    if (AudioSource* source = child->gameObject()->GetComponent<AudioSource>())
      sources.push_back(source);
  Sounds::AddSources(sources);
  return static_cast<int>(sources.size());
}

SceneId LoadGameScene(std::string_view scene) {
  // The menu scene carries its own "Sounds" node; a second set would play every sound twice.
  if (scene != kStartScene) SetUpGameSounds();
  return SceneManager::LoadScene(scene);
}

SceneId LoadGameScene(std::string_view scene, SoundFiles sounds) {
  SetUpGameSounds(std::move(sounds));
  return SceneManager::LoadScene(scene);
}

}  // namespace ember::app
