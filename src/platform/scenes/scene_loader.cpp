// Builds objects from scene and template files in three phases, like Instantiate, so that no
// Awake sees a half-built scene: 1. every object and (empty) component of the file, 2. the
// field values, with references resolved against the finished tree, 3. the lifecycle.
#include "platform/scenes/scene_loader.h"

#include <stdexcept>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/data/asset_paths.h"
#include "platform/data/component_registry.h"
#include "platform/data/json_fields.h"
#include "platform/engine/engine.h"
#include "platform/objects/type_names.h"

namespace ember {
using nlohmann::json;
namespace fs = std::filesystem;

// The one place in this file that touches the underscore members of Engine and GameObject. The
// setters here write plain flags; making the flags agree with each other and waking anything is
// left to the callers.
class SceneBuilder {
 public:
  static GameObject* NewObject(Engine& e, std::string name, SceneId scene) {
    return e.NewObject(std::move(name), scene);
  }
  // Returns the state before the call, which the caller must put back. Builds nest: a template
  // loaded in the middle of a scene finds the suspension already on, and restoring "on" keeps the
  // scene asleep until its own end.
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
    // Set before the components are announced, so that ComponentAttached already finds the new
    // scene on the object.
    go->scene_ = scene;
    for (auto& c : go->components_) e.ComponentAttached(c.get());
  }
};

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Bounds the recursion of BuildObject. Roots have depth 0, so an object at depth 64 is still built
// and one at 65 is refused. The count starts again in each template file.
constexpr int kMaxDepth = 64;

// The per-object values besides components and children, read with the field visitor.
struct ObjectHeader {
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

// A component made in phase 1 whose fields wait for phase 2. `desc` points into the parsed
// document, which must therefore stay alive and unchanged until ReadFields is done.
struct PendingComponent {
  Component* component;
  const json* desc;
  std::string path;
};

// One file being built; it also resolves the file's references.
class FileBuild final : public RefResolver {
 public:
  FileBuild(std::string file, SceneId scene, AssetCache& cache, DataErrors& errors,
            bool hasObjects = true)
      : file_(std::move(file)),
        scene_(scene),
        cache_(cache),
        errors_(errors),
        hasObjects_(hasObjects) {}

  GameObject* BuildObject(const json& desc, const std::string& path, Transform* parent, int depth);
  void ReadFields();
  void DestroyAll();
  Object* Resolve(const json& value, RefSlot& slot, const std::string& path,
                  DataErrors& errors) override;

  // Filled by the caller after each BuildObject returns, so the list is complete only once phase 1
  // is over; FollowPath and DestroyAll rely on it.
  std::vector<GameObject*> roots;
  // Holds the objects inside template copies too, not just the copies' roots.
  std::vector<GameObject*> built;  // parents before children

 private:
  void Error(const std::string& path, std::string message) {
    errors_.Add(file_, path, std::move(message));
  }
  void BuildComponents(GameObject* go, const json& list, const std::string& path, bool isInstance);
  GameObject* InstantiateTemplate(const json& name, const std::string& path, Transform* parent);
  GameObject* FollowPath(const std::string& text, const std::string& path);
  Object* Pick(GameObject* go, RefSlot& slot, const std::string& what, const std::string& path);
  Object* LoadAsset(const std::string& kind, const std::string& name, std::string_view folder,
                    RefSlot& slot, const std::string& path);

  std::string file_;
  SceneId scene_;
  AssetCache& cache_;
  DataErrors& errors_;
  std::vector<PendingComponent> pending_;
  GameObject* current_ = nullptr;  // the object whose component fields are being read
  bool hasObjects_;                // false for data files: no object paths to follow
};

// Phase 1 for one object and, by recursion, its children. Null means that no object was made and
// an error was added. Smaller mistakes are added as errors while building goes on, so that one run
// reports as many as it can; Finish then throws the whole file away.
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
  // Stands in when the name is missing or bad, so that the rest of the object can still be
  // checked.
  std::string name = "GameObject";
  auto nameIt = desc.find("name");
  if (nameIt == desc.end()) {
    if (!isInstance) Error(path, "expected a \"name\"");
  } else if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty() ||
             nameIt->get_ref<const std::string&>().find('/') != std::string::npos) {
    // FollowPath splits references at '/', so a name containing one could not be reached by any
    // path.
    Error(JsonPath(path, "name"),
          "expected a non-empty name without '/', got " + DescribeJson(*nameIt));
  } else {
    name = nameIt->get<std::string>();
  }

  GameObject* go = nullptr;
  if (isInstance) {
    go = InstantiateTemplate(*templateIt, JsonPath(path, "template"), parent);
    if (!go) return nullptr;
    // Only a name given in the file replaces the template's; without this test an unnamed instance
    // would be called "GameObject".
    if (nameIt != desc.end()) go->name = name;
  } else {
    go = SceneBuilder::NewObject(Engine::Current(), name, scene_);
    // Added before its children are built, which gives `built` the parents-first order that Finish
    // needs.
    built.push_back(go);
    if (parent) go->transform().SetParent(parent, false);
  }

  // Values left out keep the object's own (a template instance keeps the template's).
  Transform& t = go->transform();
  ObjectHeader header{go->tag,           go->layer,         go->activeSelf(),
                      t.localPosition(), t.localRotation(), t.localScale()};
  // The listed keys are handled by this function itself, not by the header. No resolver is passed,
  // as none of the header's fields is a reference.
  JsonReadVisitor headerReader(desc, file_, path, nullptr, errors_,
                               {"name", "template", "components", "children"});
  header.Fields(headerReader);
  headerReader.Finish();
  if (header.layer < 0 || header.layer > 31)
    Error(JsonPath(path, "layer"),
          "expected a layer from 0 to 31, got " + std::to_string(header.layer));
  go->tag = header.tag;
  go->layer = header.layer;
  // Writes the object's own flag only; what it means for the children is worked out in Finish,
  // when the whole tree stands.
  SceneBuilder::SetActiveSelf(go, header.active);
  t.SetLocalPosition(header.position);
  t.SetLocalRotation(header.rotation);
  t.SetLocalScale(header.scale);

  if (auto it = desc.find("components"); it != desc.end())
    BuildComponents(go, *it, JsonPath(path, "components"), isInstance);
  // On a template instance these children are added to the ones the template brought along.
  if (auto it = desc.find("children"); it != desc.end()) {
    std::string childrenPath = JsonPath(path, "children");
    if (!it->is_array()) {
      Error(childrenPath, "expected a list of objects, got " + DescribeJson(*it));
    } else {
      // The results can be ignored: a child attaches itself to its parent, and one that could not
      // be made has already added its error.
      for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject((*it)[i], JsonPath(childrenPath, i), &go->transform(), depth + 1);
    }
  }
  return go;
}

// A copy of a template, placed under `parent` among this file's objects (not yet awake).
GameObject* FileBuild::InstantiateTemplate(const json& name, const std::string& path,
                                           Transform* parent) {
  // The checks come before the clone is made, so a null return leaves no half-placed copy behind.
  if (!name.is_string()) {
    Error(path, "expected a template name, got " + DescribeJson(name));
    return nullptr;
  }
  const auto& text = name.get_ref<const std::string&>();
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
  // Switched on again for the rest of the file. The old state is not kept here, because whoever
  // started this build holds the one that Finish restores.
  SceneBuilder::Suspend(engine, true);
  // References find objects by name, so the copy goes by the template's name, whatever Instantiate
  // called it.
  copy->name = original->name;
  // For a root object `parent` is null, which takes the copy out from under the staging object.
  copy->transform().SetParent(parent, false);
  std::vector<GameObject*> subtree{copy};
  // Walks the copy level by level, parents before children. The loop goes by index because the
  // list grows while it is walked, which would invalidate iterators.
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform().children())
      subtree.push_back(child->gameObject());
  for (GameObject* go : subtree) {
    // Finish sets activeInHierarchy for the objects in `built` only, so the copy's whole subtree
    // has to be listed.
    built.push_back(go);
    // A template used inside another template stays among the templates, and its components are
    // not announced to a scene.
    if (scene_ != kTemplateScene) SceneBuilder::MoveToScene(engine, go, scene_);
  }
  return copy;
}

// Attaches the components of one object with their default values and queues their descriptions. A
// bad entry is reported and skipped, so the ones after it are still checked.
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
    if (isInstance) {  // a component the template already has: these values override its own
      Component* existing = nullptr;
      for (auto& c : go->components())
        if (!existing && c->TypeName() == typeName && c.get() != &go->transform())
          existing = c.get();
      if (existing) {
        // Nothing is attached: in phase 2 the values are read into the copy's component, over
        // those cloned from the template.
        pending_.push_back({existing, &desc, at});
        continue;
      }
    }
    // Instances come here as well, since the search above passes over the object's own Transform.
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
    Component* attached = go->AttachComponent(std::move(component));
    // The fields cannot be read yet: a reference may name an object that stands further down in
    // the file and does not exist so far.
    pending_.push_back({attached, &desc, at});
  }
}

// Phase 2. It needs the finished tree and complete `roots`, as the reader calls back into Resolve
// for the references it meets.
void FileBuild::ReadFields() {
  for (auto& p : pending_) {
    // Relative paths start at the object that owns the component, so this has to change with each
    // one.
    current_ = p.component->gameObject();
    JsonReadVisitor reader(*p.desc, file_, p.path, this, errors_, {"type"});
    // A component may refuse values it cannot hold (a dictionary whose lists differ in length).
    try {
      p.component->VisitFields(reader);
    } catch (const std::exception& e) {
      errors_.Add(file_, p.path, e.what());
      // The visit broke off midway, so reader.Finish is left out for this component; the remaining
      // ones are still read.
      continue;
    }
    reader.Finish();
  }
  current_ = nullptr;
}

// Destroying the roots is enough: BuildObject returns null only before it has made anything, so
// each object in `built` is a root or hangs below one. Both lists are emptied because their
// pointers are no longer valid.
void FileBuild::DestroyAll() {
  for (GameObject* root : roots) DestroyImmediate(root);
  roots.clear();
  built.clear();
}

// A path from the current object: "Child/Grandchild", "..", "../Sibling", "/Root/Child".
// Above the root objects lies the file's top level, where names are the root objects.
GameObject* FileBuild::FollowPath(const std::string& text, const std::string& path) {
  // From /Root/Child, "../Sibling" goes up to Root and down to its child Sibling. "../../Other"
  // goes one step further, to the top level, and finds the root object Other there.
  std::string quoted = "reference \"" + text + "\"";
  if (text.empty()) {
    Error(path, "expected an object path, got \"\"");
    return nullptr;
  }
  GameObject* at = text.front() == '/' ? nullptr : current_;  // null: the file's top level
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '/')) {
    // Skips the empty part before a leading '/' and those between doubled ones, so "/Root//Child"
    // means the same as "/Root/Child".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!at) {
        Error(path, quoted + " climbs above the file's root objects");
        return nullptr;
      }
      Transform* parent = at->transform().parent();
      // Going up from a root object gives null, the top level; only another ".." from there is an
      // error.
      at = parent ? parent->gameObject() : nullptr;
      continue;
    }
    GameObject* next = nullptr;
    if (at) {
      // Among children of the same name the first in order wins; the same holds for root objects
      // below.
      for (Transform* child : at->transform().children())
        if (child->gameObject()->name == part) {
          next = child->gameObject();
          break;
        }
    } else {
      // Only this file's own roots are searched, so a reference cannot reach objects built from
      // another scene file.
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
  // Paths such as "/", or ".." on a root object, end at the top level without naming anything.
  if (!at) Error(path, quoted + " names the file's top level, not an object");
  return at;
}

// The object itself when the field holds a GameObject, else its first component that fits.
Object* FileBuild::Pick(GameObject* go, RefSlot& slot, const std::string& what,
                        const std::string& path) {
  // Set tells whether the slot took the object, so trying the candidates in turn is the type check
  // as well.
  if (slot.Set(go)) return go;
  for (auto& c : go->components())
    if (slot.Set(c.get())) return c.get();
  Error(path, what + " has no " + ReadableTypeName(slot.TargetType()));
  return nullptr;
}

// Loads what a "template", "resource" or "asset" reference names and puts it into the slot. Null
// means that the slot accepted nothing and an error was added at `path`.
Object* FileBuild::LoadAsset(const std::string& kind, const std::string& name,
                             std::string_view folder, RefSlot& slot, const std::string& path) {
  std::string what = kind + " \"" + name + "\"";
  Result<fs::path> full = ResolveAssetPath(name, folder);
  if (!full) {
    Error(path, what + ": " + full.error());
    return nullptr;
  }
  // The path from the asset root: the resource "Fire" becomes "resources/Fire", while an "asset"
  // has no folder and is used as written.
  std::string inAssets = folder.empty() ? name : std::string(folder) + "/" + name;
  std::type_index type(slot.TargetType());
  // A component type has no loader of its own: it is found on a template's root.
  bool viaTemplate = kind == "template" || AssetLoaders::For(type).empty();
  std::string whyNot;
  Object* loaded = cache_.Load(inAssets, viaTemplate ? std::type_index(typeid(GameObject)) : type,
                               errors_, whyNot);
  // The loaded file's own errors go to the same list; this one adds the place that asked for it.
  if (!loaded) {
    Error(path, "cannot load " + what + ": " + whyNot);
    return nullptr;
  }
  // For a component field such as {"resource": "FireWall"} the template's root was loaded, and
  // Pick looks for the component on it.
  if (auto* go = dynamic_cast<GameObject*>(loaded)) return Pick(go, slot, what, path);
  if (slot.Set(loaded)) return loaded;
  Error(path, what + " is not a " + ReadableTypeName(slot.TargetType()));
  return nullptr;
}

Object* FileBuild::Resolve(const json& value, RefSlot& slot, const std::string& path,
                           DataErrors& errors) {
  static const char* const kKinds[] = {"ref", "template", "resource", "asset"};
  // A reference is an object with exactly one key. Other shapes, and a key that is none of the
  // four kinds, end at the general message at the bottom.
  if (value.is_object() && value.size() == 1) {
    const std::string& kind = value.begin().key();
    const json& target = value.begin().value();
    for (const char* k : kKinds) {
      if (kind != k) continue;
      std::string at = JsonPath(path, kind);
      if (!target.is_string()) {
        Error(at, "expected a string, got " + DescribeJson(target));
        return nullptr;
      }
      const auto& text = target.get_ref<const std::string&>();
      // A resolver made by MakeDataRefResolver has no roots and no current object, so a path would
      // have nowhere to start.
      if (kind == "ref" && !hasObjects_) {
        Error(at, "a data file has no objects to refer to; use a template, resource or asset");
        return nullptr;
      }
      if (kind == "ref") {
        GameObject* go = FollowPath(text, at);
        return go ? Pick(go, slot, "reference \"" + text + "\"", at) : nullptr;
      }
      if (kind == "template") return LoadAsset(kind, text, "templates", slot, at);
      if (kind == "resource") return LoadAsset(kind, text, "resources", slot, at);
      return LoadAsset(kind, text, "", slot, at);
    }
  }
  Error(path,
        "expected null, {\"ref\": path}, {\"template\": name}, {\"resource\": name} or "
        "{\"asset\": name}, got " +
            DescribeJson(value));
  return nullptr;
}

// Runs phases 2 and 3 over what phase 1 built; false (and nothing left) on any error.
bool Finish(FileBuild& build, DataErrors& errors, std::size_t errorsBefore, SceneId scene,
            bool wasSuspended, bool wake) {
  Engine& engine = Engine::Current();
  // Fields are read only when phase 1 added no error, since references into a broken tree would
  // add misleading ones. The count is compared with `errorsBefore` because the caller's list may
  // already hold errors from elsewhere.
  if (errors.size() == errorsBefore) build.ReadFields();
  bool ok = errors.size() == errorsBefore;
  // Work out activeInHierarchy for the whole file before anyone wakes (parents come first).
  for (GameObject* go : build.built) {
    // Reads the parent's finished value, hence the parents-first order. Under an inactive root, an
    // active child gets true for itself but false in the hierarchy, and so do the objects below
    // it.
    Transform* parent = go->transform().parent();
    bool above = parent ? parent->gameObject()->activeInHierarchy() : true;
    SceneBuilder::SetActiveInHierarchy(go, above && go->activeSelf());
  }
  // Restored on success and failure alike, and before the wake-up below, which must not run while
  // this build still holds the lifecycle back.
  SceneBuilder::Suspend(engine, wasSuspended);
  if (!ok) {
    build.DestroyAll();
    return false;
  }
  // With `wake` false the objects are complete but asleep, and the caller can pass them to
  // WakeSceneObjects later.
  if (scene != kTemplateScene && wake) WakeSceneObjects(build.roots);
  return true;
}

}  // namespace

void WakeSceneObjects(const std::vector<GameObject*>& roots) {
  Engine& engine = Engine::Current();
  // Each root is tested just before its turn, because waking an earlier one can run code that
  // destroys it.
  for (GameObject* root : roots)
    if (root->IsAlive() && !root->isTemplate()) SceneBuilder::RefreshHierarchy(engine, root);
}

namespace {

// Follows the parser through the document, so that an error can name the JSON path where it
// happened. After a member's value the key is forgotten and an array moves on to its next index:
// an error between values names the container, or the element that was expected.
class ParsePath {
 public:
  // Gets the parser's events in document order; `steps_` holds one step for each container still
  // open. For {"a": [1, 2, and then an error, the steps are key "a" and index 2, the element that
  // was expected.
  bool Event(json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        steps_.push_back({false, 0, {}, false});
        break;
      case json::parse_event_t::array_start:
        steps_.push_back({true, 0, {}, false});
        break;
      case json::parse_event_t::key:
        steps_.back().key = parsed.get<std::string>();
        steps_.back().hasKey = true;
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        // The closed container was itself a value of the one around it, so that one moves on too.
        steps_.pop_back();
        ValueDone();
        break;
      case json::parse_event_t::value:
        ValueDone();
        break;
    }
    // True tells the parser to keep the value; false would drop it from the document.
    return true;
  }

  std::string Path() const {
    std::string path;
    for (const Step& step : steps_) {
      if (step.array)
        path = JsonPath(path, step.index);
      else if (step.hasKey)
        path = JsonPath(path, step.key);
    }
    return path;
  }

 private:
  struct Step {
    bool array;
    std::size_t index;
    std::string key;
    bool hasKey;
  };
  void ValueDone() {
    // Nothing is open after the document's outermost value.
    if (steps_.empty()) return;
    if (steps_.back().array)
      ++steps_.back().index;
    else
      steps_.back().hasKey = false;
  }
  std::vector<Step> steps_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." minus the tag.
std::string WithoutTag(std::string what) {
  // rfind from position 0 tests whether the text starts with the tag; a message without one stays
  // as it is.
  if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  return what;
}

// The number in "number overflow parsing '1e400'".
std::string OverflowingNumber(const std::string& what) {
  auto open = what.find('\'');
  auto close = what.rfind('\'');
  // Also covers a single quote mark, where both searches find the same position. The empty result
  // makes the caller use its general message.
  if (open == std::string::npos || close <= open) return "";
  return what.substr(open + 1, close - open - 1);
}

}  // namespace

ParsedDataFile ParseDataText(std::string_view text, std::string name) {
  ParsedDataFile parsed;
  parsed.name = std::move(name);
  // Lives outside the try block, so that the handlers can still ask where the parser stopped.
  ParsePath at;
  // Every error of the JSON library ends here, whatever its kind: besides syntax errors the
  // parser throws out_of_range for a number beyond a double (1e400).
  try {
    parsed.doc = json::parse(
        text.begin(), text.end(),
        [&at](int, json::parse_event_t event, json& value) { return at.Event(event, value); });
  } catch (const json::parse_error& e) {
    parsed.errors.Add(parsed.name, at.Path(), "not valid JSON: " + WithoutTag(e.what()));
  } catch (const json::out_of_range& e) {
    std::string number = OverflowingNumber(e.what());
    // 406 is the library's id for a number that overflows; other range errors keep the library's
    // own wording.
    if (e.id == 406 && !number.empty())
      parsed.errors.Add(parsed.name, at.Path(), "the number " + number + " is too large to read");
    else
      parsed.errors.Add(parsed.name, at.Path(), "cannot be read: " + WithoutTag(e.what()));
  } catch (const json::exception& e) {
    parsed.errors.Add(parsed.name, at.Path(), "cannot be read: " + WithoutTag(e.what()));
  }
  // A file with errors hands on null, never part of a document.
  if (!parsed.errors.empty()) parsed.doc = nullptr;
  return parsed;
}

ParsedDataFile ParseDataFile(const fs::path& file, std::string name) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec || !fs::is_regular_file(file)) {
    ParsedDataFile parsed;
    parsed.name = std::move(name);
    parsed.errors.Add(parsed.name, "", "cannot be read (no such file)");
    return parsed;
  }
  // Tested before reading, so that an oversized file is not pulled into memory first.
  if (size > kMaxFileBytes) {
    ParsedDataFile parsed;
    parsed.name = std::move(name);
    parsed.errors.Add(parsed.name, "", "is larger than 64 MiB");
    return parsed;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Catches a file that exists but could not be opened, which would otherwise be parsed as empty
  // text.
  if (!in && !in.eof()) {
    ParsedDataFile parsed;
    parsed.name = std::move(name);
    parsed.errors.Add(parsed.name, "", "cannot be read");
    return parsed;
  }
  return ParseDataText(text, std::move(name));
}

// Builds a scene file's objects and returns its roots. An empty result can be a failure or an
// empty "objects" list; only growth of `errors` tells them apart.
std::vector<GameObject*> BuildSceneObjects(const json& doc, const std::string& file, SceneId scene,
                                           AssetCache& cache, DataErrors& errors, bool wake) {
  // Taken before the shape checks, so that an unknown key fails the build in Finish even though
  // the objects are still built and checked.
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
  // On before the first object is made; from here on, Finish must run to restore the old state.
  bool wasSuspended = SceneBuilder::Suspend(Engine::Current(), true);
  for (std::size_t i = 0; i < objects->size(); ++i)
    if (GameObject* go = build.BuildObject((*objects)[i], JsonPath("/objects", i), nullptr, 0))
      build.roots.push_back(go);
  if (!Finish(build, errors, before, scene, wasSuspended, wake)) return {};
  return build.roots;
}

// Builds the single object of a template file and leaves it asleep. The two checks up front
// recognise other kinds of file, which would otherwise give a string of less helpful errors.
GameObject* BuildTemplate(const json& doc, const std::string& file, AssetCache& cache,
                          DataErrors& errors) {
  std::size_t before = errors.size();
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
  // There is a root here: when BuildObject returns null it has added an error, and Finish has then
  // returned false.
  return build.roots.front();
}

// The resolver keeps references to `cache` and `errors`, so both must outlive it. It is a
// FileBuild that builds nothing, used only for its Resolve.
std::unique_ptr<RefResolver> MakeDataRefResolver(std::string file, AssetCache& cache,
                                                 DataErrors& errors) {
  return std::make_unique<FileBuild>(std::move(file), kTemplateScene, cache, errors, false);
}

LoadedAsset LoadTemplateFile(const fs::path& file, const std::string& name, AssetCache& cache,
                             DataErrors& errors) {
  ParsedDataFile parsed = ParseDataFile(file, name);
  if (!parsed.errors.empty()) {
    errors.Append(parsed.errors);
    return {};
  }
  // When the build fails the first member is null and the reasons are in `errors`.
  return {BuildTemplate(parsed.doc, name, cache, errors), nullptr};
}

}  // namespace ember
