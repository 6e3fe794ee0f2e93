/*
 * Finds the file behind an asset name, has the loader for the wanted type read it and remembers
 * the outcome. The cache is keyed by the resolved file and the type, so a name with and without
 * its extension shares one entry. Only the outcome of a loader's run is kept, good or bad; a name
 * that matched no file is looked up afresh next time.
 */
#include "platform/data/asset_cache.h"

#include "platform/data/asset_paths.h"
#include "platform/data/component_registry.h"
#include "platform/engine/engine.h"

namespace ember {
namespace fs = std::filesystem;

namespace {
std::vector<AssetLoader>& Loaders() {
  // Built on first use, so registering works even while other globals are still being initialised.
  static std::vector<AssetLoader> loaders;
  return loaders;
}
}  // namespace

bool AssetLoaders::Register(std::type_index type, std::vector<std::string> extensions,
                            AssetLoadFn load) {
  Loaders().push_back({type, std::move(extensions), load});
  return true;
}

std::vector<const AssetLoader*> AssetLoaders::For(std::type_index type) {
  EnsureModulesRegistered();
  std::vector<const AssetLoader*> out;
  // These point into the registry's vector, so they hold only until another loader is registered.
  for (auto& l : Loaders())
    if (l.type == type) out.push_back(&l);
  return out;
}

AssetCache& AssetCache::Current() {
  return *Engine::Current().GetOrAddSystem<AssetCache>();
}

GameObject* AssetCache::Staging() {
  if (!staging_) staging_ = GameObject::CreateTemplate("(staging)");
  return staging_.Get();
}

Object* AssetCache::Load(std::string_view name, std::type_index type, DataErrors& errors,
                         std::string& whyNot) {
  auto loaders = AssetLoaders::For(type);
  if (loaders.empty()) {
    whyNot = "no loader for this kind of asset";
    return nullptr;
  }
  Result<fs::path> base = ResolveAssetPath(name);
  if (!base) {
    whyNot = base.error();
    return nullptr;
  }
  // The name may carry its extension; otherwise the first extension with a file wins.
  const AssetLoader* loader = nullptr;
  fs::path file;
  std::string ext = base->extension().string();
  std::error_code ec;  // a name the system refuses (too long) is a file that is not there
  for (const AssetLoader* l : loaders) {
    for (auto& e : l->extensions) {
      if (ext == e && fs::is_regular_file(*base, ec)) {
        loader = l;
        file = *base;
      } else if (!loader) {
        fs::path candidate = *base;
        // Appended, not substituted: "boss.v2" is tried as "boss.v2.json". The longer name is
        // resolved again because that file may itself be a link out of the folder.
        candidate += e;
        if (fs::is_regular_file(candidate, ec) && ResolveAssetPath(std::string(name) + e)) {
          loader = l;
          file = candidate;
        }
      }
      if (loader) break;
    }
    if (loader) break;
  }
  if (!loader) {
    whyNot = "no such file";
    return nullptr;
  }

  Key key{file.lexically_normal().generic_string(), type};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (it->second.failed) {
      whyNot = "it has errors";
      return nullptr;
    }
    if (Object* o = it->second.object.Get()) return o;
    entries_.erase(it);  // destroyed since: load it again
  }
  // The entry is written only after the loader returns, so a nested request for the same file and
  // type misses the cache and is caught here instead of recursing forever.
  if (loading_.count(key)) {
    whyNot = "it refers to itself";
    return nullptr;
  }
  loading_.insert(key);
  // A list of its own shows whether this load failed, whatever errors the caller has already
  // gathered.
  DataErrors fileErrors;
  LoadedAsset asset = loader->load(file, AssetDisplayName(file), *this, fileErrors);
  loading_.erase(key);
  errors.Append(fileErrors);
  Entry& entry = entries_[key];
  if (!asset.object || !fileErrors.empty()) {
    // An object the cache would not own must be destroyed by hand; an owned one goes away with
    // `asset`.
    if (asset.object && !asset.owned) DestroyImmediate(asset.object);
    entry.failed = true;
    whyNot = "it has errors";
    return nullptr;
  }
  entry.object = asset.object;
  entry.owned = std::move(asset.owned);
  return asset.object;
}

}  // namespace ember
