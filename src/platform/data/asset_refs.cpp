/*
 * Turns a one-key JSON object such as {"template": "Enemy"} into a loaded object and offers it to
 * the caller's RefSlot. Resolve chooses by the key and passes asset names to LoadAsset, which
 * checks the path, loads through the cache and sends a GameObject on to Pick. Each failure here
 * records an error and returns null.
 */
#include "platform/data/asset_refs.h"

#include "platform/data/asset_paths.h"
#include "platform/objects/game_object.h"
#include "platform/objects/type_names.h"

namespace ember {
namespace fs = std::filesystem;
using nlohmann::json;

Object* AssetRefResolver::ResolveObjectPath(const std::string& text, RefSlot& slot,
                                            const std::string& path) {
  Error(path, "a data file has no objects to refer to; use a template, resource or asset");
  return nullptr;
}

Object* AssetRefResolver::Pick(GameObject* go, RefSlot& slot, const std::string& what,
                               const std::string& path) {
  // True means the slot took the object, so the search ends there; when two components would fit,
  // the earlier one wins.
  if (slot.Set(go)) return go;
  for (auto& c : go->components())
    if (slot.Set(c.get())) return c.get();
  Error(path, what + " has no " + ReadableTypeName(slot.TargetType()));
  return nullptr;
}

Object* AssetRefResolver::LoadAsset(const std::string& kind, const std::string& name,
                                    std::string_view folder, RefSlot& slot,
                                    const std::string& path) {
  std::string what = kind + " \"" + name + "\"";
  Result<fs::path> full = ResolveAssetPath(name, folder);
  if (!full) {
    Error(path, what + ": " + full.error());
    return nullptr;
  }
  // The cache is asked by path under assets/: "Enemy" in "templates" becomes "templates/Enemy",
  // while an "asset" reference has no folder and keeps its text.
  std::string inAssets = folder.empty() ? name : std::string(folder) + "/" + name;
  std::type_index type(slot.TargetType());
  // A component type has no loader of its own: it is found on a template's root.
  bool viaTemplate = kind == "template" || AssetLoaders::For(type).empty();
  std::string whyNot;
  Object* loaded = cache_.Load(inAssets, viaTemplate ? std::type_index(typeid(GameObject)) : type,
                               errors_, whyNot);
  if (!loaded) {
    Error(path, "cannot load " + what + ": " + whyNot);
    return nullptr;
  }
  // Tests what was loaded, not the kind, so a resource or asset that yields a GameObject is
  // searched for a fitting component too.
  if (auto* go = dynamic_cast<GameObject*>(loaded)) return Pick(go, slot, what, path);
  if (slot.Set(loaded)) return loaded;
  Error(path, what + " is not a " + ReadableTypeName(slot.TargetType()));
  return nullptr;
}

Object* AssetRefResolver::Resolve(const json& value, RefSlot& slot, const std::string& path,
                                  DataErrors& errors) {
  static const char* const kKinds[] = {"ref", "template", "resource", "asset"};
  // Two keys, as in {"template": "A", "asset": "B"}, would be ambiguous and end at the error
  // below.
  if (value.is_object() && value.size() == 1) {
    const std::string& kind = value.begin().key();
    const json& target = value.begin().value();
    for (const char* k : kKinds) {
      if (kind != k) continue;
      std::string at = JsonPath(path, kind);
      if (!target.is_string()) {
        Error(at, "expected a string, got " + DescribeJson(target));
        return nullptr;
      }
      const auto& text = target.get_ref<const std::string&>();
      if (kind == "ref") return ResolveObjectPath(text, slot, at);
      if (kind == "template") return LoadAsset(kind, text, "templates", slot, at);
      if (kind == "resource") return LoadAsset(kind, text, "resources", slot, at);
      // Only "asset" is left here; a kind added to kKinds without its own line above would load as
      // a plain path.
      return LoadAsset(kind, text, "", slot, at);
    }
  }
  Error(path,
        "expected null, {\"ref\": path}, {\"template\": name}, {\"resource\": name} or "
        "{\"asset\": name}, got " +
            DescribeJson(value));
  return nullptr;
}

}  // namespace ember
