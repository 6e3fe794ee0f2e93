#pragma once
// Pool: keeps deactivated copies of templates for reuse (the Object Pool pattern), so that
// effects, backgrounds and sound copies that come and go often are not created and destroyed
// each time. Copies are keyed by the instance id of the template part they were cloned from;
// reuse is last in, first out. The pool lives on an object "Pool" in the present scene, made on
// first use, and dies with that scene (pooled copies belong to the scene too).
#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"

namespace ember {

class Pool final : public Component {
  EMBER_COMPONENT(Pool)

  // The pool in use; makes an object "Pool" with a new pool when there is none (or it is gone).
  static Pool& Instance();
  // Whether a pool is in use, without making one (for those handing copies back as they go).
  static bool Exists() { return static_cast<bool>(instance); }

  // A copy of `templ`: the most recently returned one, activated again, or a fresh clone of the
  // template's object (with the template's own active state).
  template <class T>
  requires std::is_base_of_v<Component, T> T* GetOrCreate(const T& templ) {
    const int key = templ.GetInstanceID();
    if (Component* pooled = PopPooled(key)) {
      if (T* copy = dynamic_cast<T*>(pooled)) {
        copy->gameObject()->SetActive(true);
        return copy;
      }
      pool_.erase(key);  // a part of another kind under this key: the stack is not to be trusted
    }
    T* copy = Instantiate(templ);
    instanceIdToPrefabId_[copy->GetInstanceID()] = key;
    return copy;
  }

  // Deactivates the copy's object and keeps it for requests of the template it came from.
  // An object this pool did not make is deactivated, reported and not kept.
  void ReturnToPool(const Ref<Component>& obj);

  // How many copies of the template with this instance id wait for reuse.
  std::size_t PooledCount(int templateId) const;
  std::size_t PooledCount(const Component& templ) const {
    return PooledCount(templ.GetInstanceID());
  }
  // How many copies this pool has made (entries are never removed).
  std::size_t CreatedCount() const { return instanceIdToPrefabId_.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  // Pops the top entry for `key`: null when there is none, or when it has been destroyed (then
  // the whole stack is dropped).
  Component* PopPooled(int key);

  static inline Ref<Pool> instance;
  std::unordered_map<int, std::vector<Ref<Component>>> pool_;
  std::unordered_map<int, int> instanceIdToPrefabId_;
};

}  // namespace ember
