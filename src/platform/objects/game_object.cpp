/*
 * Creates objects through the engine, keeps their active state in step with their parents, and
 * finds them by path or tag. A change to an object's own flag is combined with its parent's state
 * and carried down the tree, and outside templates the engine is told to refresh the components on
 * the way. Searches walk the engine's object list in order and skip templates and inactive
 * objects.
 */
#include "platform/objects/game_object.h"

#include <cassert>

#include "platform/engine/engine.h"

namespace ember {

GameObject::GameObject(std::string n, SceneId scene) : name(std::move(n)), scene_(scene) {
  // The Transform takes index 0. Cloning relies on this: it pairs the Transforms directly and
  // attaches the rest from index 1.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject* GameObject::Create(std::string name) {
  Engine& e = Engine::Current();
  return e.NewObject(std::move(name), e.activeScene());
}

GameObject* GameObject::CreateTemplate(std::string name) {
  return Engine::Current().NewObject(std::move(name), kTemplateScene);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk. Under an inactive parent, turning activeSelf_ on still
  // gives false, so the components and children are left alone.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!isTemplate() && Engine::Exists()) {
    // Components of this object first, then the children (parents wake before children).
    for (std::size_t i = 0; i < components_.size(); ++i)
      Engine::Current().RefreshComponent(components_[i].get());
  }
  // Copy: a callback may reparent children.
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) child->gameObject()->RefreshActiveInHierarchy(now);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set and the component stored before the engine hears of it.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current().ComponentAttached(raw);
  return raw;
}

namespace {
GameObject* FindByPath(std::string_view path) {
  Engine& e = Engine::Current();
  bool rooted = !path.empty() && path.front() == '/';
  if (rooted) path.remove_prefix(1);
  // "/Root/Child" gives first "Root" and rest "Child"; plain "Root" leaves rest empty, so the
  // first match is the answer.
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto& go : e.objects()) {
    if (go->isTemplate() || !go->activeInHierarchy() || go->name != first) continue;
    if (rooted && go->transform().parent()) continue;
    if (rest.empty()) return go.get();
    Transform* t = go->transform().Find(rest);
    // If the rest of the path fails here, the scan goes on to later objects that share the first
    // name.
    if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  return FindByPath(path);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& go : Engine::Current().objects())
    if (!go->isTemplate() && go->activeInHierarchy() && go->tag == tag) return go.get();
  return nullptr;
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || object->isTemplate()) return;
  // Starting at the root means that a call for a child also moves its parents and siblings.
  GameObject* root = object->transform().root()->gameObject();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    go->scene_ = kDontDestroyOnLoadScene;
    for (Transform* c : go->transform().children()) stack.push_back(c->gameObject());
  }
}

GameObject* CreateGhost(std::string name) {
  GameObject* go = GameObject::Create(std::move(name));
  go->hideFlags = HideFlags::HideAndDontSave;
  DontDestroyOnLoad(go);
  return go;
}

}  // namespace ember
