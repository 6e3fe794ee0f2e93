#pragma once
// The cameras, renderers and lights that are switched on (active and enabled), kept by the
// running engine: each joins its list in OnEnable and leaves it in OnDisable, so a frame never
// walks the scene to find what to draw. A new engine starts with empty lists.
#include <algorithm>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/objects/component.h"
#include "platform/objects/game_object.h"

namespace ember {

class Camera;
class Light;
class Renderer;

// Members kept sorted by `Before`, so that what is built from the list does not depend on the
// order things were switched on.
template <class T, class Before>
class EnabledList {
 public:
  void Add(T* member) {
    auto at = std::lower_bound(members_.begin(), members_.end(), member, Before{});
    if (at == members_.end() || *at != member) members_.insert(at, member);
  }
  void Remove(T* member) {
    auto at = std::lower_bound(members_.begin(), members_.end(), member, Before{});
    if (at != members_.end() && *at == member) members_.erase(at);
  }
  const std::vector<T*>& members() const { return members_; }

 private:
  std::vector<T*> members_;
};

// Creation order of the components themselves.
struct CreatedBefore {
  bool operator()(const Component* a, const Component* b) const {
    return a->GetInstanceID() < b->GetInstanceID();
  }
};

// The order of the scene: objects in creation order, then each object's components in order.
struct SceneOrderBefore {
  bool operator()(const Component* a, const Component* b) const {
    int ga = a->gameObject()->GetInstanceID(), gb = b->gameObject()->GetInstanceID();
    if (ga != gb) return ga < gb;
    return a->GetInstanceID() < b->GetInstanceID();
  }
};

class RenderRegistry final : public EngineSystem {
 public:
  // The running engine's registry, made on first use; null when no engine runs.
  static RenderRegistry* Current();
  // The running engine's registry if it has one (a leaving member must not make it).
  static RenderRegistry* Existing();

  EnabledList<Camera, CreatedBefore> cameras;
  EnabledList<Renderer, SceneOrderBefore> renderers;
  EnabledList<Light, SceneOrderBefore> lights;
};

}  // namespace ember
