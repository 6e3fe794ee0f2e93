// What the engine core adds to the data layer: its components and templates (GameObject files).
#include "platform/data/asset_cache.h"
#include "platform/data/component_registry.h"
#include "platform/particles/particle_system.h"
#include "platform/scenes/scene_loader.h"

namespace ember {

void RegisterPlatformComponents(ComponentRegistry& registry) {
  registry.Add<ParticleSystem>();

  AssetLoaders::Register(std::type_index(typeid(GameObject)), {".json"}, &LoadTemplateFile);
}

}  // namespace ember
