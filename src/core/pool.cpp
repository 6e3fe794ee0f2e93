#include "core/pool.h"

#include <string>

#include "platform/engine/debug.h"

namespace ember {

namespace {

constexpr std::size_t kExpectedCopies = 1000;

// The text form of a part in log lines: "Name (Type)".
std::string TextOf(const Component& c) {
  std::string text = c.name();
  text += " (";
  text += c.TypeName();
  text += ")";
  return text;
}

}  // namespace

Pool& Pool::Instance() {
  if (!instance) {
    Pool* made = GameObject::Create("Pool")->AddComponent<Pool>();
    if (!instance) instance = made;  // Awake is late when the present scene's root is inactive
  }
  return *instance;
}

void Pool::Awake() {
  // A pool placed in a scene by hand is used instead of making one.
  instance = this;
  instanceIdToPrefabId_.reserve(kExpectedCopies);
}

void Pool::OnDestroy() {
  if (instance == this) instance.Reset();
  pool_.clear();
}

Component* Pool::PopPooled(int key) {
  auto it = pool_.find(key);
  if (it == pool_.end() || it->second.empty()) return nullptr;
  Component* top = it->second.back().Get();
  it->second.pop_back();
  if (!top) pool_.erase(it);  // destroyed meanwhile: the rest of the stack is dropped too
  return top;
}

void Pool::ReturnToPool(const Ref<Component>& obj) {
  Component* c = obj.Get();
  if (!c) return;
  c->gameObject()->SetActive(false);
  auto it = instanceIdToPrefabId_.find(c->GetInstanceID());
  if (it == instanceIdToPrefabId_.end()) {
    Debug::LogWarning("Could not return object to pool, cannot find prefab id." + TextOf(*c),
                      c->gameObject());
    return;
  }
  pool_[it->second].push_back(c);
}

std::size_t Pool::PooledCount(int templateId) const {
  auto it = pool_.find(templateId);
  return it == pool_.end() ? 0 : it->second.size();
}

}  // namespace ember
