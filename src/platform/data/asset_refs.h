#pragma once
// The references a data file may hold to what lies in assets/ (their forms are described at the
// top of platform/scenes/scene_loader.h): { "template": NAME }, { "resource": NAME } and
// { "asset": PATH }, loaded through the asset cache as the field's type. A data file has no
// objects, so { "ref": PATH } is refused here; the scene loader follows object paths in its own
// files by overriding ResolveObjectPath.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/data/asset_cache.h"
#include "platform/data/data_error.h"
#include "platform/data/json_fields.h"

namespace ember {

class GameObject;

class AssetRefResolver : public RefResolver {
 public:
  AssetRefResolver(std::string file, AssetCache& cache, DataErrors& errors)
      : file_(std::move(file)), cache_(cache), errors_(errors) {}

  Object* Resolve(const nlohmann::json& value, RefSlot& slot, const std::string& path,
                  DataErrors& errors) override;

 protected:
  // { "ref": text } at `path`.
  virtual Object* ResolveObjectPath(const std::string& text, RefSlot& slot,
                                    const std::string& path);
  // The object itself when the slot holds a GameObject, else its first component that fits.
  Object* Pick(GameObject* go, RefSlot& slot, const std::string& what, const std::string& path);
  void Error(const std::string& path, std::string message) {
    errors_.Add(file_, path, std::move(message));
  }

  std::string file_;
  AssetCache& cache_;
  DataErrors& errors_;

 private:
  Object* LoadAsset(const std::string& kind, const std::string& name, std::string_view folder,
                    RefSlot& slot, const std::string& path);
};

}  // namespace ember
