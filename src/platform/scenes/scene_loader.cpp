// Builds objects from scene and template files in three phases, like Instantiate, so that no
// Awake sees a half-built scene: 1. every object and (empty) component of the file, 2. the
// field values, with references resolved against the finished tree, 3. the lifecycle.
#include "platform/scenes/scene_loader.h"

#include <stdexcept>

#include <set>
#include <sstream>

#include "platform/data/asset_paths.h"
#include "platform/data/asset_refs.h"
#include "platform/data/component_registry.h"
#include "platform/data/json_fields.h"
#include "platform/engine/engine.h"
#include "platform/objects/type_names.h"

namespace ember {
using nlohmann::json;
namespace fs = std::filesystem;

// Gathers in one place the writes this file makes to the internals of Engine and GameObject. It
// holds no state; the flag setters store the value and nothing else, so the caller decides when
// the lifecycle catches up.
class SceneBuilder {
 public:
  static GameObject* NewObject(Engine& e, std::string name, SceneId scene) {
    return e.NewObject(std::move(name), scene);
  }
  // Returns the previous state because builds nest: a template built while a scene is under
  // construction must put back true, not false, or the scene's objects could wake half-built.
  // Finish does the restoring.
  static bool Suspend(Engine& e, bool on) {
    bool was = e.suspendLifecycle_;
    e.suspendLifecycle_ = on;
    return was;
  }
  static void SetActiveSelf(GameObject* go, bool active) { go->activeSelf_ = active; }
  static void SetActiveInHierarchy(GameObject* go, bool active) { go->activeInHierarchy_ = active; }
  static void RefreshHierarchy(Engine& e, GameObject* go) { e.RefreshHierarchy(go); }
  // Moves a clone made among the templates into a scene: it joins the scene's behaviours.
  static void MoveToScene(Engine& e, GameObject* go, SceneId scene) {
    // The scene is set first, so ComponentAttached already sees the object in its new scene.
    go->scene_ = scene;
    for (auto& c : go->components_) e.ComponentAttached(c.get());
  }
};

namespace {

// Bounds the recursion of BuildObject. Roots have depth 0, so an object at depth 64 is still built
// and one at 65 is an error.
constexpr int kMaxDepth = 64;

// The per-object values besides components and children, read with the field visitor.
struct ObjectHeader {
  // BuildObject fills this struct by position, so the order of the members must match its
  // initialiser list. These defaults give way to the values of the object being built.
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position{};
  float rotation = 0;
  Vector3 scale{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    v("tag", tag);
    v("layer", layer);
    v("active", active);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

// A component whose values are still to be read in phase 2. `desc` points into the parsed
// document, which therefore has to outlive ReadFields; the component itself belongs to its object.
struct PendingComponent {
  Component* component;
  const json* desc;
  std::string path;
};

// One file being built; it also resolves the file's references, object paths among them.
class FileBuild final : public AssetRefResolver {
 public:
  // Serves one file and one build. The error list is shared with the caller and with the templates
  // loaded on the way, so a fault in a template also fails the file that uses it.
  FileBuild(std::string file, SceneId scene, AssetCache& cache, DataErrors& errors)
      : AssetRefResolver(std::move(file), cache, errors), scene_(scene) {}

  GameObject* BuildObject(const json& desc, const std::string& path, Transform* parent, int depth);
  void ReadFields();
  void DestroyAll();

  // Added by the caller once a root's whole tree is built. FollowPath searches this list for
  // top-level names, so it must be complete before ReadFields runs.
  std::vector<GameObject*> roots;
  std::vector<GameObject*> built;  // parents before children

 private:
  Object* ResolveObjectPath(const std::string& text, RefSlot& slot,
                            const std::string& path) override;
  void BuildComponents(GameObject* go, const json& list, const std::string& path, bool isInstance);
  GameObject* InstantiateTemplate(const json& name, const std::string& path, Transform* parent);
  GameObject* FollowPath(const std::string& text, const std::string& path);

  SceneId scene_;
  std::vector<PendingComponent> pending_;
  GameObject* current_ = nullptr;  // the object whose component fields are being read
};

// Phase 1 for one object and, by recursion, its children. Null means that nothing was created; a
// returned object may still have recorded errors, since building goes on to report as many faults
// as possible in one pass. Finish judges by the error count, not by this result.
GameObject* FileBuild::BuildObject(const json& desc, const std::string& path, Transform* parent,
                                   int depth) {
  if (!desc.is_object()) {
    Error(path, "expected an object, got " + DescribeJson(desc));
    return nullptr;
  }
  if (depth > kMaxDepth) {
    Error(path, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  auto templateIt = desc.find("template");
  bool isInstance = templateIt != desc.end();
  std::string name = "GameObject";
  auto nameIt = desc.find("name");
  // An instance may leave out its name and keep the template's. After a bad or missing name the
  // placeholder stays in use, only so that the rest of the object is still checked.
  if (nameIt == desc.end()) {
    if (!isInstance) Error(path, "expected a \"name\"");
  } else if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty() ||
             nameIt->get_ref<const std::string&>().find('/') != std::string::npos) {
    // FollowPath splits references at '/' and skips empty parts, so an object with such a name
    // could not be reached by one.
    Error(JsonPath(path, "name"),
          "expected a non-empty name without '/', got " + DescribeJson(*nameIt));
  } else {
    name = nameIt->get<std::string>();
  }

  GameObject* go = nullptr;
  if (isInstance) {
    go = InstantiateTemplate(*templateIt, JsonPath(path, "template"), parent);
    if (!go) return nullptr;
    if (nameIt != desc.end()) go->name = name;
  } else {
    go = SceneBuilder::NewObject(Engine::Current(), name, scene_);
    // Added before the children are built, which keeps parents ahead of children in `built`;
    // Finish depends on that order.
    built.push_back(go);
    if (parent) go->transform().SetParent(parent, false);
  }

  // Values left out keep the object's own (a template instance keeps the template's).
  Transform& t = go->transform();
  ObjectHeader header{go->tag,           go->layer,         go->activeSelf(),
                      t.localPosition(), t.localRotation(), t.localScale()};
  // The four keys listed are handled by this function rather than by ObjectHeader::Fields. The
  // null stands where ReadFields passes the resolver: a header holds no references.
  JsonReadVisitor headerReader(desc, file_, path, nullptr, errors_,
                               {"name", "template", "components", "children"});
  header.Fields(headerReader);
  headerReader.Finish();
  // A layer of 32 is recorded as an error and still assigned below; that does no harm, because
  // Finish destroys the file's objects once an error was added.
  if (header.layer < 0 || header.layer > 31)
    Error(JsonPath(path, "layer"),
          "expected a layer from 0 to 31, got " + std::to_string(header.layer));
  go->tag = header.tag;
  go->layer = header.layer;
  // Only the object's own flag is stored here. Whether it is active in the hierarchy depends on
  // its parents and is worked out in Finish.
  SceneBuilder::SetActiveSelf(go, header.active);
  t.SetLocalPosition(header.position);
  t.SetLocalRotation(header.rotation);
  t.SetLocalScale(header.scale);

  if (auto it = desc.find("components"); it != desc.end())
    BuildComponents(go, *it, JsonPath(path, "components"), isInstance);
  if (auto it = desc.find("children"); it != desc.end()) {
    std::string childrenPath = JsonPath(path, "children");
    if (!it->is_array()) {
      Error(childrenPath, "expected a list of objects, got " + DescribeJson(*it));
    } else {
      // A null result needs no handling, as its error is already recorded. For a template instance
      // these children come in addition to those copied from the template.
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject((*it)[i], JsonPath(childrenPath, i), &go->transform(), depth + 1);
    }
  }
  return go;
}

// A copy of a template, placed under `parent` among this file's objects (not yet awake).
GameObject* FileBuild::InstantiateTemplate(const json& name, const std::string& path,
                                           Transform* parent) {
  if (!name.is_string()) {
    Error(path, "expected a template name, got " + DescribeJson(name));
    return nullptr;
  }
  const auto& text = name.get_ref<const std::string&>();
  // The resolved path serves only as a check of the name; the cache is asked by the "templates/"
  // name. `why` starts with the resolver's reason and is handed on to Load, so the message below
  // covers both ways to fail.
  Result<fs::path> resolved = ResolveAssetPath(text, "templates");
  std::string why = resolved.error();
  GameObject* original = nullptr;
  if (resolved)
    original = static_cast<GameObject*>(
        cache_.Load("templates/" + text, std::type_index(typeid(GameObject)), errors_, why));
  if (!original) {
    Error(path, "cannot load template \"" + text + "\": " + why);
    return nullptr;
  }
  Engine& engine = Engine::Current();
  // Cloned among the templates so that nothing wakes; Instantiate ends the suspension.
  GameObject* copy = Instantiate(*original, &cache_.Staging()->transform());
  SceneBuilder::Suspend(engine, true);
  // Gives the copy the template's name, whatever Instantiate called it, because references find
  // objects by name. BuildObject may replace it with the instance's own.
  copy->name = original->name;
  copy->transform().SetParent(parent, false);
  // Collects the copy breadth first while the list grows, by index because push_back may move the
  // elements. A copy with children A and B, where A has a child C, gives copy, A, B, C: parents
  // before children, as `built` requires.
  std::vector<GameObject*> subtree{copy};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform().children())
      subtree.push_back(child->gameObject());
  for (GameObject* go : subtree) {
    built.push_back(go);
    // In a template file the copy stays in the template scene, so a template nested in another
    // never joins a running scene.
    if (scene_ != kTemplateScene) SceneBuilder::MoveToScene(engine, go, scene_);
  }
  return copy;
}

// Creates or finds each listed component and queues its values for ReadFields. A faulty entry is
// reported and skipped, so the later ones are still checked.
void FileBuild::BuildComponents(GameObject* go, const json& list, const std::string& path,
                                bool isInstance) {
  if (!list.is_array()) {
    Error(path, "expected a list of components, got " + DescribeJson(list));
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& desc = list[i];
    std::string at = JsonPath(path, i);
    if (!desc.is_object()) {
      Error(at, "expected a component {\"type\": ...}, got " + DescribeJson(desc));
      continue;
    }
    auto type = desc.find("type");
    if (type == desc.end() || !type->is_string()) {
      Error(type == desc.end() ? at : JsonPath(at, "type"), "expected a component type name");
      continue;
    }
    const auto& typeName = type->get_ref<const std::string&>();
    // The first component of that type is taken. If the template has two of one type, a single
    // entry changes the first, and two entries both apply to that same first one, in file order.
    // The Transform is passed over so that naming it ends in the error below.
    if (isInstance) {  // a component the template already has: these values override its own
      Component* existing = nullptr;
      for (auto& c : go->components())
        if (!existing && c->TypeName() == typeName && c.get() != &go->transform())
          existing = c.get();
      if (existing) {
        pending_.push_back({existing, &desc, at});
        continue;
      }
    }
    if (typeName == Transform::kTypeName) {
      Error(JsonPath(at, "type"),
            "the Transform comes with every object: set \"position\", \"rotation\" and \"scale\"");
      continue;
    }
    std::unique_ptr<Component> component = ComponentRegistry::Shared().Create(typeName);
    if (!component) {
      Error(JsonPath(at, "type"), "unknown component type \"" + typeName + "\"");
      continue;
    }
    // Ownership moves to the object, and the raw pointer is kept for phase 2. The lifecycle is
    // suspended here, so attaching wakes nothing while the fields are still empty.
    Component* attached = go->AttachComponent(std::move(component));
    pending_.push_back({attached, &desc, at});
  }
}

// Phase 2, run after the whole file is built, so a reference may name an object that comes later
// in the file.
void FileBuild::ReadFields() {
  for (auto& p : pending_) {
    // Relative paths start at the object that owns the component, so this has to be set before its
    // fields are visited.
    current_ = p.component->gameObject();
    JsonReadVisitor reader(*p.desc, file_, p.path, this, errors_, {"type"});
    // A component may refuse values it cannot hold (a dictionary whose lists differ in length).
    try {
      p.component->VisitFields(reader);
    } catch (const std::exception& e) {
      // The exception becomes an ordinary error of the file, and the remaining components are
      // still read so that their faults show up too.
      errors_.Add(file_, p.path, e.what());
      continue;
    }
    reader.Finish();
  }
  current_ = nullptr;
}

// Destroying the roots is enough: each object in `built` is a root or lies beneath one. Both lists
// are emptied, as their pointers are no longer valid.
void FileBuild::DestroyAll() {
  for (GameObject* root : roots) DestroyImmediate(root);
  roots.clear();
  built.clear();
}

// A path from the current object: "Child/Grandchild", "..", "../Sibling", "/Root/Child".
// Above the root objects lies the file's top level, where names are the root objects.
GameObject* FileBuild::FollowPath(const std::string& text, const std::string& path) {
  std::string quoted = "reference \"" + text + "\"";
  if (text.empty()) {
    Error(path, "expected an object path, got \"\"");
    return nullptr;
  }
  GameObject* at = text.front() == '/' ? nullptr : current_;  // null: the file's top level
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // Skips the empty part before a leading '/' as well as doubled slashes, so "A//B/." leads to
    // the same object as "A/B".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!at) {
        Error(path, quoted + " climbs above the file's root objects");
        return nullptr;
      }
      // From a root object the first ".." reaches the top level, which is null. For a root "Door",
      // "../Lamp" finds the root "Lamp", while "../../Lamp" is an error.
      Transform* parent = at->transform().parent();
      at = parent ? parent->gameObject() : nullptr;
      continue;
    }
    GameObject* next = nullptr;
    // Among siblings of the same name the first one wins, here as among the roots.
    if (at) {
      for (Transform* child : at->transform().children())
        if (child->gameObject()->name == part) {
          next = child->gameObject();
          break;
        }
    } else {
      // Only this file's own roots are searched, so a reference cannot reach objects loaded from
      // elsewhere.
      for (GameObject* root : roots)
        if (root->name == part) {
          next = root;
          break;
        }
    }
    if (!next) {
      // Built once, on the way out of the loop.
      // NOLINTBEGIN(performance-inefficient-string-concatenation)
      Error(path, quoted + ": " + (at ? "\"" + at->name + "\" has no child" : "no root object") +
                      " named \"" + part + "\"");
      // NOLINTEND(performance-inefficient-string-concatenation)
      return nullptr;
    }
    at = next;
  }
  // Reached by "/" or by ".." from a root object: the walk succeeded but ended on no object.
  if (!at) Error(path, quoted + " names the file's top level, not an object");
  return at;
}

Object* FileBuild::ResolveObjectPath(const std::string& text, RefSlot& slot,
                                     const std::string& path) {
  // FollowPath has already reported a failed path, so null is passed on without a second error.
  GameObject* go = FollowPath(text, path);
  return go ? Pick(go, slot, "reference \"" + text + "\"", path) : nullptr;
}

// Runs phases 2 and 3 over what phase 1 built; false (and nothing left) on any error.
bool Finish(FileBuild& build, DataErrors& errors, std::size_t errorsBefore, SceneId scene,
            bool wasSuspended, bool wake) {
  Engine& engine = Engine::Current();
  // The list may hold errors from earlier files, so only growth counts: with 2 before and 3 now,
  // this build failed. Fields are not read after a failed phase 1, as references into an
  // incomplete tree would add misleading errors.
  if (errors.size() == errorsBefore) build.ReadFields();
  bool ok = errors.size() == errorsBefore;
  // Work out activeInHierarchy for the whole file before anyone wakes (parents come first).
  for (GameObject* go : build.built) {
    Transform* parent = go->transform().parent();
    // The parent's value was set earlier in this loop. An active child of an inactive root comes
    // out inactive, and so does everything beneath it.
    bool above = parent ? parent->gameObject()->activeInHierarchy() : true;
    SceneBuilder::SetActiveInHierarchy(go, above && go->activeSelf());
  }
  // Restored before the objects wake, since phase 3 needs the lifecycle running again. In a nested
  // build the restored value is true, and the outer build stays suspended.
  SceneBuilder::Suspend(engine, wasSuspended);
  if (!ok) {
    build.DestroyAll();
    return false;
  }
  if (scene != kTemplateScene && wake) WakeSceneObjects(build.roots);
  return true;
}

}  // namespace

// Phase 3, also for callers that built with `wake` off and start the objects later. Each root is
// checked just before its turn, because waking one may run code that destroys another.
void WakeSceneObjects(const std::vector<GameObject*>& roots) {
  Engine& engine = Engine::Current();
  for (GameObject* root : roots)
    if (root->IsAlive() && !root->isTemplate()) SceneBuilder::RefreshHierarchy(engine, root);
}

// Returns the root objects, or an empty list on any error. A scene with no objects also gives an
// empty list, so callers tell the two apart by `errors`.
std::vector<GameObject*> BuildSceneObjects(const json& doc, const std::string& file, SceneId scene,
                                           AssetCache& cache, DataErrors& errors, bool wake) {
  // Taken before the key check, so an unknown key also fails the build, though only after the
  // objects have been checked as well.
  std::size_t before = errors.size();
  if (!doc.is_object()) {
    errors.Add(file, "", "expected a scene {\"objects\": [...]}, got " + DescribeJson(doc));
    return {};
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") errors.Add(file, JsonPath("", it.key()), "unknown key");
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) {
    errors.Add(file, objects == doc.end() ? "" : "/objects",
               "expected \"objects\": a list of objects");
    return {};
  }
  FileBuild build(file, scene, cache, errors);
  bool wasSuspended = SceneBuilder::Suspend(Engine::Current(), true);
  // A root that cannot be built is left out and the loop goes on, to report the faults of the
  // others too.
  for (std::size_t i = 0; i < objects->size(); ++i)
    if (GameObject* go = build.BuildObject((*objects)[i], JsonPath("/objects", i), nullptr, 0))
      build.roots.push_back(go);
  if (!Finish(build, errors, before, scene, wasSuspended, wake)) return {};
  return build.roots;
}

GameObject* BuildTemplate(const json& doc, const std::string& file, AssetCache& cache,
                          DataErrors& errors) {
  std::size_t before = errors.size();
  // This check and the next recognise other kinds of file by their keys, to give one clear message
  // instead of a series of field errors. A document that is not an object passes both and is
  // reported by BuildObject.
  if (doc.is_object() && doc.contains("objects")) {
    errors.Add(file, "", "expected one object (a template), got a scene");
    return nullptr;
  }
  if (doc.is_object() && doc.contains("type") && !doc.contains("components")) {
    errors.Add(file, "", "expected one object (a template), got a data asset");
    return nullptr;
  }
  FileBuild build(file, kTemplateScene, cache, errors);
  bool wasSuspended = SceneBuilder::Suspend(Engine::Current(), true);
  if (GameObject* go = build.BuildObject(doc, "", nullptr, 0)) build.roots.push_back(go);
  if (!Finish(build, errors, before, kTemplateScene, wasSuspended, false)) return nullptr;
  // There is a root here: BuildObject records an error whenever it returns null, and Finish would
  // then have returned false.
  return build.roots.front();
}

// Builds the file as templates, so that nothing wakes, and destroys the result; what remains is
// the list of errors. A failed build has already cleaned up and returns no roots.
void CheckSceneFile(const json& doc, const std::string& file, AssetCache& cache,
                    DataErrors& errors) {
  for (GameObject* root : BuildSceneObjects(doc, file, kTemplateScene, cache, errors, false))
    DestroyImmediate(root);
}

// `parsed` lives until BuildTemplate returns, as the queued components point into its document. A
// document that parses but cannot be built gives an asset with a null object.
LoadedAsset LoadTemplateFile(const fs::path& file, const std::string& name, AssetCache& cache,
                             DataErrors& errors) {
  ParsedDataFile parsed = ParseDataFile(file, name);
  if (!parsed.errors.empty()) {
    errors.Append(parsed.errors);
    return {};
  }
  return {BuildTemplate(parsed.doc, name, cache, errors), nullptr};
}

}  // namespace ember
