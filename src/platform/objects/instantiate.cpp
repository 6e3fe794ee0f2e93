// Instantiate: clone a hierarchy in three phases so that no Awake sees a half-built clone:
// 1. build the objects and empty components, 2. copy field values through the field visitor,
// remapping references that point inside the original to the copies, 3. run the lifecycle.
#include <deque>
#include <unordered_map>

#include "platform/engine/engine.h"

namespace ember {

using RemapTable = std::unordered_map<const Object*, Object*>;

namespace {

// Records, in visiting order, where each field of the source lives.
class GatherVisitor final : public FieldVisitor {
 public:
  std::vector<const void*> items;
  void Visit(const char*, bool& v) override { items.push_back(&v); }
  void Visit(const char*, int& v) override { items.push_back(&v); }
  void Visit(const char*, float& v) override { items.push_back(&v); }
  void Visit(const char*, std::string& v) override { items.push_back(&v); }
  void Visit(const char*, Vector2& v) override { items.push_back(&v); }
  void Visit(const char*, Vector3& v) override { items.push_back(&v); }
  void Visit(const char*, Color& v) override { items.push_back(&v); }
  void VisitEnum(const char*, int& v, const EnumInfo&) override {
    enums_.push_back(v);
    items.push_back(&enums_.back());
  }
  void VisitRef(const char*, RefSlot& slot) override { items.push_back(slot.Get()); }
  void VisitList(const char*, ListSlot& list) override { items.push_back(list.Raw()); }
  void VisitStruct(const char*, StructSlot& s) override { items.push_back(s.Raw()); }

 private:
  std::deque<int> enums_;  // enums are visited through a temporary int: keep a stable copy
};

Object* Remapped(const RemapTable& map, Object* o) {
  if (!o) return nullptr;
  auto it = map.find(o);
  return it == map.end() ? o : it->second;
}

// Points every reference into the original at its copy (used inside copied lists and structs).
class RemapVisitor final : public NullFieldVisitor {
 public:
  explicit RemapVisitor(const RemapTable& map) : map_(map) {}
  void VisitRef(const char*, RefSlot& slot) override { slot.Set(Remapped(map_, slot.Get())); }
  void VisitList(const char*, ListSlot& list) override {
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
  }
  void VisitStruct(const char*, StructSlot& s) override { s.Visit(*this); }

 private:
  const RemapTable& map_;
};

// Writes the gathered source values into the copy, field by field in the same order.
class CopyVisitor final : public FieldVisitor {
 public:
  CopyVisitor(const std::vector<const void*>& items, const RemapTable& map)
      : items_(items), map_(map), remap_(map) {}
  void Visit(const char*, bool& v) override { v = *static_cast<const bool*>(Next()); }
  void Visit(const char*, int& v) override { v = *static_cast<const int*>(Next()); }
  void Visit(const char*, float& v) override { v = *static_cast<const float*>(Next()); }
  void Visit(const char*, std::string& v) override { v = *static_cast<const std::string*>(Next()); }
  void Visit(const char*, Vector2& v) override { v = *static_cast<const Vector2*>(Next()); }
  void Visit(const char*, Vector3& v) override { v = *static_cast<const Vector3*>(Next()); }
  void Visit(const char*, Color& v) override { v = *static_cast<const Color*>(Next()); }
  void VisitEnum(const char*, int& v, const EnumInfo&) override {
    v = *static_cast<const int*>(Next());
  }
  void VisitRef(const char*, RefSlot& slot) override {
    slot.Set(Remapped(map_, static_cast<Object*>(const_cast<void*>(Next()))));
  }
  void VisitList(const char*, ListSlot& list) override {
    list.CopyFrom(Next());
    for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, remap_);
  }
  void VisitStruct(const char*, StructSlot& s) override {
    s.CopyFrom(Next());
    s.Visit(remap_);
  }

 private:
  const void* Next() { return items_[index_++]; }
  const std::vector<const void*>& items_;
  std::size_t index_ = 0;
  const RemapTable& map_;
  RemapVisitor remap_;
};

struct ClonePair {
  Component* source;
  Component* copy;
};

GameObject* BuildTree(Engine& e, const GameObject& src, SceneId scene, RemapTable& map,
                      std::vector<ClonePair>& pairs, std::vector<GameObject*>& built);

}  // namespace

class CloneBuilder {
 public:
  static GameObject* NewObject(Engine& e, std::string name, SceneId scene) {
    return e.NewObject(std::move(name), scene);
  }
  static void Suspend(Engine& e, bool on) { e.suspendLifecycle_ = on; }
  static void SetActiveSelf(GameObject* go, bool active) { go->activeSelf_ = active; }
  static void SetActiveInHierarchy(GameObject* go, bool active) { go->activeInHierarchy_ = active; }
  static void RefreshHierarchy(Engine& e, GameObject* go) { e.RefreshHierarchy(go); }
};

namespace {

GameObject* BuildTree(Engine& e, const GameObject& src, SceneId scene, RemapTable& map,
                      std::vector<ClonePair>& pairs, std::vector<GameObject*>& built) {
  GameObject* copy = CloneBuilder::NewObject(e, src.name, scene);
  built.push_back(copy);
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->hideFlags = src.hideFlags;
  CloneBuilder::SetActiveSelf(copy, src.activeSelf());
  map[&src] = copy;
  map[&src.transform()] = &copy->transform();
  pairs.push_back({&src.transform(), &copy->transform()});
  const auto& comps = src.components();
  for (std::size_t i = 1; i < comps.size(); ++i) {  // [0] is the Transform, already there
    Component* c = copy->AttachComponent(comps[i]->CreateEmpty());
    map[comps[i].get()] = c;
    pairs.push_back({comps[i].get(), c});
  }
  for (Transform* child : src.transform().children()) {
    GameObject* childCopy = BuildTree(e, *child->gameObject(), scene, map, pairs, built);
    childCopy->transform().SetParent(&copy->transform(), false);
  }
  return copy;
}

}  // namespace

namespace {
struct Pose {
  Vector3 position;
  float rotation;
};

// The copy is placed (when a pose is given) before any of its components wake, so Awake and
// OnEnable already see it where it belongs.
GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Pose* pose) {
  Engine& e = Engine::Current();
  SceneId scene = parent ? parent->gameObject()->scene() : e.activeScene();
  if (scene == kTemplateScene && !parent) scene = e.activeScene();
  RemapTable map;
  std::vector<ClonePair> pairs;
  std::vector<GameObject*> built;

  CloneBuilder::Suspend(e, true);
  GameObject* root = BuildTree(e, original, scene, map, pairs, built);
  root->name += "(Clone)";
  for (auto& [source, copy] : pairs) {
    GatherVisitor gather;
    source->VisitFields(gather);
    CopyVisitor copier(gather.items, map);
    copy->VisitFields(copier);
  }
  if (parent) root->transform().SetParent(parent, false);
  if (pose) {
    root->transform().SetPosition(pose->position);
    root->transform().SetRotation(pose->rotation);
  }
  // Work out activeInHierarchy for the whole clone before anyone wakes.
  bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
  for (GameObject* go : built) {
    Transform* p = go->transform().parent();
    bool above = p ? p->gameObject()->activeInHierarchy() : parentActive;
    CloneBuilder::SetActiveInHierarchy(go, above && go->activeSelf());
  }
  CloneBuilder::Suspend(e, false);
  if (scene != kTemplateScene) CloneBuilder::RefreshHierarchy(e, root);
  return root;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, float rotation,
                        Transform* parent) {
  Pose pose{position, rotation};
  return InstantiateAt(original, parent, &pose);
}

}  // namespace ember
