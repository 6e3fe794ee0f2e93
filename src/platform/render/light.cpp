/*
 * Keeps the light in the render registry while enabled; OnDisable skips the removal when
 * Existing() gives null.
 */
#include "platform/render/light.h"

#include "platform/render/render_registry.h"

namespace ember {

void Light::OnEnable() {
  if (RenderRegistry* registry = RenderRegistry::Current()) registry->lights.Add(this);
}

void Light::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Existing()) registry->lights.Remove(this);
}

}  // namespace ember
