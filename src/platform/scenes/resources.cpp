/*
 * Loads an asset below "resources/" through the current asset cache and logs why when that fails.
 */
#include "platform/scenes/resources.h"

#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"

namespace ember {

Object* Resources::LoadObject(std::string_view name, std::type_index type) {
  DataErrors errors;
  Object* o = nullptr;
  // The name alone is checked first: "/etc/x" must not pass as "resources//etc/x".
  Result<std::filesystem::path> resolved = ResolveAssetPath(name, "resources");
  // Starts as the reason the name did not resolve; Load gets the same string for a reason of its
  // own.
  std::string whyNot = resolved.error();
  if (resolved)
    o = AssetCache::Current().Load("resources/" + std::string(name), type, errors, whyNot);
  if (!o) {
    Debug::LogWarning("Could not load resource: " + std::string(name) + " (" + whyNot + ")");
    for (auto& line : errors.Lines()) Debug::LogError(line);
  }
  // Null after a failure, which is already logged by then.
  return o;
}

}  // namespace ember
