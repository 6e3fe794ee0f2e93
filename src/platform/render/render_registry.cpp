/*
 * Both lookups ask Engine::Exists before touching Engine::Current, so a call made while no engine
 * exists gets null.
 */
#include "platform/render/render_registry.h"

#include "platform/engine/engine.h"

namespace ember {

RenderRegistry* RenderRegistry::Current() {
  return Engine::Exists() ? Engine::Current().GetOrAddSystem<RenderRegistry>() : nullptr;
}

RenderRegistry* RenderRegistry::Existing() {
  return Engine::Exists() ? Engine::Current().GetSystem<RenderRegistry>() : nullptr;
}

}  // namespace ember
