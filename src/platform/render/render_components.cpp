// What the render module adds to the data layer: its components, meshes, materials and sprites.
#include "platform/data/component_registry.h"
#include "platform/data/data_asset.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system_renderer.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/sprite_loader.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"

namespace ember {

// Puts the render component types into the registry passed in, then sets up the kinds of asset
// they draw with, through calls that take no registry.
void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>();
  registry.Add<Light>();
  registry.Add<MeshFilter>();
  registry.Add<MeshRenderer>();
  registry.Add<ParticleSystemRenderer>();
  registry.Add<PostProcessLayer>();
  registry.Add<SpriteRenderer>();
  registry.Add<Text>();

  // Meshes and materials go through the general data asset template, one call for each type, while
  // sprites have a registration function of their own.
  RegisterDataAsset<Mesh>();
  RegisterDataAsset<Material>();
  RegisterSpriteLoaders();
}

}  // namespace ember
