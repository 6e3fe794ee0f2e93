#include "platform/render/light.h"

#include "platform/data/component_registry.h"
#include "platform/render/render_registry.h"

namespace ember {

EMBER_REGISTER_COMPONENT(Light);

void Light::OnEnable() {
  if (RenderRegistry* registry = RenderRegistry::Current()) registry->lights.Add(this);
}

void Light::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Existing()) registry->lights.Remove(this);
}

}  // namespace ember
