#pragma once
// GameObject: a named thing in a scene with a Transform and an ordered list of components.
// The engine owns every GameObject; game code holds them through Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/component.h"
#include "platform/objects/transform.h"

namespace ember {

using SceneId = int;
// Objects that survive scene loads.
inline constexpr SceneId kDontDestroyOnLoadScene = 0;
// Templates: objects kept as blueprints for Instantiate; they never run.
inline constexpr SceneId kTemplateScene = -1;

enum class HideFlags { None = 0, HideAndDontSave = 1 };

class GameObject final : public Object {
 public:
  // A new, active object at the origin of the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // A new template object (never runs; a blueprint for Instantiate).
  static GameObject* CreateTemplate(std::string name = "GameObject");
  // The first active object with this name, or at this path ("/Root/Child" or "Root/Child").
  static GameObject* Find(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  HideFlags hideFlags = HideFlags::None;

  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  SceneId scene() const { return scene_; }
  bool isTemplate() const { return scene_ == kTemplateScene; }
  // True from Destroy() (of this object, not of a parent) until it is gone at the frame's end.
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  // Attaches an already built component (used by loaders and Instantiate).
  Component* AttachComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_->children())
      child->gameObject()->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject*);
  friend class CloneBuilder;
  friend class SceneBuilder;  // builds scene objects from data files (scene_loader.cpp)
  GameObject(std::string name, SceneId scene);
  void RefreshActiveInHierarchy(bool parentActive);

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  SceneId scene_ = 1;
};

// Clones a whole hierarchy: components with their field values; references that point inside
// the clone are remapped to the copies. The clone joins the active scene (or `parent`'s).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, float rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& component,
                                                        Transform* parent = nullptr) {
  GameObject* clone = Instantiate(*component.gameObject(), parent);
  // The copy of this component sits at the same index in the clone.
  const auto& src = component.gameObject()->components();
  for (std::size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == &component) return static_cast<T*>(clone->components()[i].get());
  return nullptr;
}

// Removes the object (with its children) or the component at the end of the frame.
void Destroy(Object* object);
inline void Destroy(GameObject& object) {
  Destroy(&object);
}
// Removes it now; for tools, loaders and tests.
/// Not allowed during a lifecycle callback or a physics message: logs and does nothing.
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);
// A hidden helper object that survives scene loads (schedulers, pools, sound updaters).
GameObject* CreateGhost(std::string name);

}  // namespace ember
