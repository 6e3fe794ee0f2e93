#pragma once
// Finding parts on children and switching objects on and off only when needed.
#include <string>
#include <string_view>

#include "platform/engine/debug.h"
#include "platform/objects/game_object.h"

namespace ember {

// The T on the descendant of `parent` at the slash-separated `path`, or null. Unless
// `ignoreErrors` is set, a missing child or part is logged as an error with `parent` as context.
template <class T>
T* GetChildComponent(const Component& parent, std::string_view path, bool ignoreErrors = false) {
  Transform* child = parent.transform().Find(path);
  const std::string& parentName = parent.gameObject()->name;
  if (!child) {
    if (!ignoreErrors)
      Debug::LogError("Could not find (" + std::string(path) + ") in " + parentName, &parent);
    return nullptr;
  }
  T* found = child->gameObject()->GetComponent<T>();
  if (!found && !ignoreErrors)
    Debug::LogError("Could not find component (" + std::string(T::kTypeName) + ") on child (" +
                        std::string(path) + ") of parent " + parentName,
                    &parent);
  return found;
}

// Compares the object's own flag (not whether its parents are active) and touches the object
// only when it differs.
inline void SetActiveIfNeeded(GameObject& object, bool active) {
  if (object.activeSelf() != active) object.SetActive(active);
}
inline void SetActiveIfNeeded(Component& part, bool active) {
  SetActiveIfNeeded(*part.gameObject(), active);
}

}  // namespace ember
