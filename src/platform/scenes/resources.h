#pragma once
// Resources::Load<T>(name): an asset from assets/resources/ by name, as a T. Templates
// (`Load<GameObject>("FireWall")`, or a component on a template's root: `Load<FireWall>(...)`),
// data assets and whatever other modules register loaders for (sprites, materials, clips).
// Loads are cached per engine. A name that cannot be loaded writes a warning (and the file's
// errors) to the log and returns null, like every failed lookup by name.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/objects/component.h"
#include "platform/objects/game_object.h"

namespace ember {

class Resources {
 public:
  template <class T>
  static T* Load(std::string_view name) {
    if constexpr (std::is_base_of_v<Component, T>) {
      GameObject* go = Load<GameObject>(name);
      return go ? go->GetComponent<T>() : nullptr;
    } else {
      return dynamic_cast<T*>(LoadObject(name, std::type_index(typeid(T))));
    }
  }

  // The untyped load behind Load<T>.
  static Object* LoadObject(std::string_view name, std::type_index type);
};

}  // namespace ember
