#include "app/game_sounds.h"

#include "app/start_scene.h"

#include <vector>

#include "core/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_list.h"
#include "platform/objects/game_object.h"
#include "platform/scenes/scene_manager.h"

namespace ember::app {

int SetUpGameSounds() {
  GameObject* node = BuildSoundsNode();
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

}  // namespace ember::app
