/*
 * Enabling registers the renderer for drawing; disabling removes it and does nothing when no
 * registry exists.
 */
#include "platform/render/renderer.h"

#include "platform/render/render_registry.h"

namespace ember {

void Renderer::OnEnable() {
  if (RenderRegistry* registry = RenderRegistry::Current()) registry->renderers.Add(this);
}

void Renderer::OnDisable() {
  if (RenderRegistry* registry = RenderRegistry::Existing()) registry->renderers.Remove(this);
}

}  // namespace ember
