#pragma once
// Loading assets by name, by the type asked for: a registry of loaders (one per asset type and
// file extension; the render and audio modules add sprites, clips ...) and a cache of what has
// been loaded. Templates (GameObject) and data assets come with this module. A module's list
// (see component_registry.h) adds its loaders:
//
//   AssetLoaders::Register(std::type_index(typeid(Sprite)), {".svg", ".png"}, &LoadSprite);
//
// A loader gets the file's full path (already checked to lie inside assets/) and its name for
// messages, and reports problems into `errors`, naming that file.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/data/data_error.h"
#include "platform/engine/engine_system.h"
#include "platform/objects/object.h"
#include "platform/objects/ref.h"

namespace ember {

class AssetCache;
class GameObject;

// A loaded asset: either owned by the engine (a template's GameObject) or by the cache.
struct LoadedAsset {
  Object* object = nullptr;
  std::unique_ptr<Object> owned;
};

using AssetLoadFn = LoadedAsset (*)(const std::filesystem::path& file, const std::string& name,
                                    AssetCache& cache, DataErrors& errors);

struct AssetLoader {
  std::type_index type;
  std::vector<std::string> extensions;  // ".json", ".svg" ...
  AssetLoadFn load;
};

class AssetLoaders {
 public:
  static bool Register(std::type_index type, std::vector<std::string> extensions, AssetLoadFn load);
  // Every loader that makes `type`, in registration order.
  static std::vector<const AssetLoader*> For(std::type_index type);
};

// One cache per engine (an engine system) or one of its own for a validation run.
class AssetCache final : public EngineSystem {
 public:
  // The engine's cache.
  static AssetCache& Current();

  // Loads `name` (relative to assets/, with or without its extension) as a `type`.
  // On failure returns null; `whyNot` says why when the file could not be found or opened,
  // and errors inside the file go to `errors` (once: a failed file is not read again).
  Object* Load(std::string_view name, std::type_index type, DataErrors& errors,
               std::string& whyNot);

  template <class T>
  T* Load(std::string_view name, DataErrors& errors, std::string& whyNot) {
    return dynamic_cast<T*>(Load(name, std::type_index(typeid(T)), errors, whyNot));
  }

  // A template object that copies of templates are made under before they join a scene
  // (among the templates nothing wakes, and nothing has to be destroyed afterwards).
  GameObject* Staging();

 private:
  struct Entry {
    Ref<Object> object;
    std::unique_ptr<Object> owned;
    bool failed = false;
  };
  using Key = std::pair<std::string, std::type_index>;
  std::map<Key, Entry> entries_;
  std::set<Key> loading_;  // files being loaded now, to catch a template that contains itself
  Ref<GameObject> staging_;
};

}  // namespace ember
