// The list of the engine core's module (ember_platform): what its rooms add to the data layer,
// their components, animation data, templates (GameObject files) and the check of scene files.
// It stands above the module's rooms, which it names.
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_data_check.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/data/asset_cache.h"
#include "platform/data/component_registry.h"
#include "platform/data/data_asset.h"
#include "platform/data/data_check.h"
#include "platform/particles/particle_system.h"
#include "platform/scenes/scene_loader.h"

namespace ember {

void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Add<ParticleSystem>();
  registry.Add<Animator>();
  EMBER_METHOD(Animator, SetTrigger);
  EMBER_METHOD(Animator, ResetTrigger);
  EMBER_METHOD(Animator, Play);

  RegisterDataAsset<AnimationClip>();
  RegisterDataAsset<AnimatorController>();
  RegisterAnimationChecks();

  AssetLoaders::Register(std::type_index(typeid(GameObject)), {".json"}, &LoadTemplateFile);
  RegisterDataFileBuild("scenes", &CheckSceneFile);
}

}  // namespace ember
