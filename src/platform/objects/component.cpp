/*
 * Answers a component's questions through the object it sits on, and tells the engine, when one
 * exists, that the enabled flag changed.
 */
#include "platform/objects/component.h"

#include "platform/engine/engine.h"
#include "platform/objects/game_object.h"

namespace ember {

Transform& Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name;
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  // Setting the same value again ends here, without a refresh.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_ && Engine::Exists()) Engine::Current().RefreshComponent(this);
}

}  // namespace ember
